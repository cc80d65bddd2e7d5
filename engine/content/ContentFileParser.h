#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/NodeSpec.h"

namespace Velmor {

class ContentLibrary;
struct ValueSite;

// Reads one scene or template file for a ContentLibrary (engine-internal).
// Throws ContentError on the first problem.
class ContentFileParser {
public:
    // `baseDepth`: how deep in objects the instance being expanded sits, for a
    // template read while another file is (the object limit spans the chain).
    ContentFileParser(ContentLibrary& library, std::filesystem::path file, int baseDepth = 0);

    std::unique_ptr<SceneSpec> ParseScene();
    std::unique_ptr<NodeSpec> ParseTemplate();

private:
    nlohmann::json ReadJson() const;
    std::unique_ptr<NodeSpec> ParseNode(const nlohmann::json& json, NodeSpec* parent, int depth,
                                        const std::string& where);
    std::unique_ptr<NodeSpec> InstanceTemplate(const nlohmann::json& json, NodeSpec* parent,
                                               int depth, const std::string& where);
    void ParseTransform(const nlohmann::json& json, NodeSpec& node, const std::string& objectPath);
    void ParseComponents(const nlohmann::json& json, NodeSpec& node);
    void ParseFields(const nlohmann::json& json, ComponentSpec& component, const NodeSpec& node);
    void ApplyOverride(const nlohmann::json& json, NodeSpec& instance, std::size_t entry);
    void ParseChildren(const nlohmann::json& json, NodeSpec& node, int depth);

    // Resolves the references of every value this file wrote.
    void ResolveTree(NodeSpec& node);
    void Resolve(AuthoredValue& value, const ValueSite& site);
    // The node at `path` (names joined by '/') among `candidates` and below;
    // `scope` names the object whose children the candidates are (empty: the file's roots).
    NodeSpec* FindNode(const std::vector<NodeSpec*>& candidates, const std::string& path,
                       const ValueSite& site, const std::string& scope) const;

    [[noreturn]] void Refuse(const std::string& objectPath, const std::string& field,
                             const std::string& problem) const;

    ContentLibrary& _library;
    std::filesystem::path _file;
    std::string _label;
    int _baseDepth = 0;
    std::vector<NodeSpec*> _roots;  // of the tree being read, for paths
};

}  // namespace Velmor

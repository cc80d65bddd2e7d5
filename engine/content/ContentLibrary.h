#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentRoot.h"
#include "engine/content/NodeSpec.h"

namespace Velmor {

struct ValueSite;

// Reads scene and template files under a content root into checked trees
// (NodeSpec), once per file. Reading a file checks all of it before anything is
// built: the JSON, every key, component type, field name and value type, the
// template instances (expanded, with their overrides) and every reference
// (resolved by path within the file that wrote it). A file that fails is not
// kept; the ContentError names the file, the object and the field.
// The file format is described in content/README.md. Main thread only.
class ContentLibrary {
public:
    // Deeper object trees or template chains are refused rather than risk the stack.
    static constexpr int kMaxDepth = 128;

    explicit ContentLibrary(ContentRoot root);
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;
    ~ContentLibrary();

    const ContentRoot& Root() const { return _root; }

    // A scene file, anywhere (the files it names are resolved under the root).
    // The reference stays valid for the library's lifetime. Throws ContentError.
    const SceneSpec& LoadScene(const std::filesystem::path& file);
    // A template file as returned by Root().Resolve: the root of its tree.
    // Throws ContentError.
    const NodeSpec& LoadTemplate(const std::filesystem::path& file);

    // True while `file` is being read (a reference to it from inside itself is
    // fine; an instance of it is a cycle).
    bool IsReading(const std::filesystem::path& file) const;

private:
    friend class ContentFileParser;
    struct TemplateCheck;
    // `baseDepth`: the object depth of the instance that asks, when one does.
    const NodeSpec& Template(const std::filesystem::path& file, const ValueSite& from,
                             int baseDepth = 0);
    void QueueTemplateCheck(const RefSpec& ref, const ValueSite& from);
    // Root().Resolve, remembered by the authored text: scenes name the same
    // templates many times and each resolution asks the file system.
    std::filesystem::path ResolveFile(const std::string& authored, const ValueSite& from);
    // Reads the templates that references named, once no file is being read.
    void RunTemplateChecks();

    ContentRoot _root;
    std::map<std::filesystem::path, std::unique_ptr<SceneSpec>> _scenes;
    std::map<std::filesystem::path, std::unique_ptr<NodeSpec>> _templates;
    std::vector<std::filesystem::path> _reading;  // templates being read, outermost first
    std::vector<TemplateCheck> _checks;
    std::map<std::string, std::filesystem::path, std::less<>> _resolved;
    bool _checking = false;
};

}  // namespace Velmor

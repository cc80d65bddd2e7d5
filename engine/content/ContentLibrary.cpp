/*
 * Keeps finished scene and template trees by path and puts off checks on template references until
 * no template is being read. Template can be entered again while a template is still being parsed,
 * so _reading works as a stack that exposes cycles and bounds nesting. References wait in _checks
 * instead, because two templates may refer to each other without containing each other. A failed
 * load empties _checks before its exception leaves, so the next load starts without leftovers.
 */
#include "engine/content/ContentLibrary.h"

#include <algorithm>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFileParser.h"
#include "engine/content/FieldValueParser.h"

namespace Velmor {

namespace fs = std::filesystem;

struct ContentLibrary::TemplateCheck {
    fs::path file;
    std::string component;
    int index = 0;
    std::string shownPath;
    ValueSite from;
};

ContentLibrary::ContentLibrary(ContentRoot root) : _root(std::move(root)) {}

// Defaulted here because destroying _checks needs the complete TemplateCheck, which the header
// only declares.
ContentLibrary::~ContentLibrary() = default;

const SceneSpec& ContentLibrary::LoadScene(const fs::path& file) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(file, error);
    if (error)
        canonical = fs::absolute(file);
    if (auto it = _scenes.find(canonical); it != _scenes.end())
        return *it->second;
    if (!fs::is_regular_file(canonical, error)) {
        throw ContentError(_root.Label(canonical), {}, {}, "no such scene file");
    }
    std::unique_ptr<SceneSpec> scene;
    try {
        scene = ContentFileParser(*this, canonical).ParseScene();
        // Runs before the scene is stored, so a scene whose template references fail is never
        // returned by a later call.
        RunTemplateChecks();
    } catch (...) {
        _checks.clear();
        throw;
    }
    return *_scenes.emplace(canonical, std::move(scene)).first->second;
}

const NodeSpec& ContentLibrary::LoadTemplate(const fs::path& file) {
    return Template(file, ValueSite{});
}

bool ContentLibrary::IsReading(const fs::path& file) const {
    return std::find(_reading.begin(), _reading.end(), file) != _reading.end();
}

const NodeSpec& ContentLibrary::Template(const fs::path& file, const ValueSite& from,
                                         int baseDepth) {
    // The path is compared as given, so callers must pass the resolved form; another spelling of
    // the same file would be read again.
    if (auto it = _templates.find(file); it != _templates.end())
        return *it->second;
    // With A, B and C being read, a request for B starts the chain at B and reports "B -> C -> B",
    // leaving out A.
    if (IsReading(file)) {
        std::string chain;
        for (auto it = std::find(_reading.begin(), _reading.end(), file); it != _reading.end();
             ++it) {
            chain += _root.Label(*it) + " -> ";
        }
        throw ContentError(
            from.file, from.objectPath, from.field,
            "template cycle: " + chain + _root.Label(file) + "; a template cannot contain itself");
    }
    if (static_cast<int>(_reading.size()) >= kMaxDepth) {
        throw ContentError(from.file, from.objectPath, from.field,
                           "templates nest deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    std::unique_ptr<NodeSpec> root;
    _reading.push_back(file);
    try {
        root = ContentFileParser(*this, file, baseDepth).ParseTemplate();
    } catch (...) {
        // Without this pop, a later request for the same file would be mistaken for a cycle.
        _reading.pop_back();
        if (_reading.empty())
            _checks.clear();
        throw;
    }
    _reading.pop_back();
    // Stored before the checks run, so a reference back to this template finds it here instead of
    // reading it again.
    const NodeSpec& kept = *_templates.emplace(file, std::move(root)).first->second;
    // A nested template leaves its checks to the outermost one. While _checking is set, the loop
    // already running picks up new entries.
    if (_reading.empty() && !_checking) {
        try {
            RunTemplateChecks();
        } catch (...) {
            _checks.clear();
            throw;
        }
    }
    return kept;
}

fs::path ContentLibrary::ResolveFile(const std::string& authored, const ValueSite& from) {
    if (auto it = _resolved.find(authored); it != _resolved.end())
        return it->second;
    fs::path file = _root.Resolve(authored, from.file, from.objectPath, from.field);
    _resolved.emplace(authored, file);
    return file;
}

void ContentLibrary::QueueTemplateCheck(const RefSpec& ref, const ValueSite& from) {
    _checks.push_back(TemplateCheck{ref.file, ref.component, ref.index, ref.path, from});
}

void ContentLibrary::RunTemplateChecks() {
    // Reading a template may queue more checks; the loop takes them in turn.
    _checking = true;
    // Clears the flag on a throw too; left set, it would stop Template from ever starting the
    // checks again.
    struct Done {
        bool& checking;
        ~Done() { checking = false; }
    } done{_checking};
    while (!_checks.empty()) {
        // Taken off the list first, since Template below may append to _checks and move its
        // elements.
        const TemplateCheck check = std::move(_checks.back());
        _checks.pop_back();
        const NodeSpec& root = Template(check.file, check.from);
        if (check.component.empty())
            continue;
        int seen = 0;
        bool found = false;
        for (const ComponentSpec& c : root.components) {
            // The counter advances only on a matching type: for Light, Door, Light, index 1 picks
            // the third component.
            if (c.type->name == check.component && seen++ == check.index)
                found = true;
        }
        if (!found) {
            throw ContentError(
                check.from.file, check.from.objectPath, check.from.field,
                "the template " + ShownText(check.shownPath) + " has no " + check.component +
                    (check.index > 0 ? " number " + std::to_string(check.index) : std::string()) +
                    " on its root object");
        }
    }
}

}  // namespace Velmor

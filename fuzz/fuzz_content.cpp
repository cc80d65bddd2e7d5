// Scene and template text through the whole content check: JSON, keys,
// component types and fields (every game type is linked in), template
// instances with their overrides, references, and each type's own check when
// the objects are built (in a scene that never runs). A broken file must end
// in one ContentError; anything else escaping, or a crash, is a finding.
//
// The input is written as scenes/fuzz.json and templates/Fuzz.json of a
// scratch content folder that also holds copies of the shipped templates, so
// instances and references reach real files, and as the build list of a
// second folder.

#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace {

namespace fs = std::filesystem;

fs::path gContent;
fs::path gListContent;  // its build.json is the input

void WriteFile(const fs::path& file, const char* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) {
        std::cerr << "fuzz_content: cannot write " << file << '\n';
        std::abort();
    }
}

void MakeContentFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bellhop-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::cerr << "fuzz_content: cannot make a scratch folder\n";
        std::abort();
    }
    gContent = fs::path(pattern) / "content";
    fs::create_directories(gContent / "scenes");
    fs::copy(fs::path(BELLHOP_SOURCE_DIR) / "content" / "templates", gContent / "templates",
             fs::copy_options::recursive);
    const std::string buildList = R"({"scenes": ["scenes/fuzz.json"]})";
    WriteFile(gContent / "build.json", buildList.data(), buildList.size());
    WriteFile(gContent / "scenes" / "fuzz.json", "{}", 2);
    gListContent = fs::path(pattern) / "list" / "content";
    fs::create_directories(gListContent / "scenes");
    WriteFile(gListContent / "scenes" / "fuzz.json", "{}", 2);
}

template <class F>
void Check(F&& check) {
    try {
        check();
    } catch (const Velmor::ContentError& e) {
        // The refusal every broken file must end in: one line.
        if (std::string(e.what()).find('\n') != std::string::npos)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    MakeContentFolder();
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(gContent.parent_path(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    WriteFile(gContent / "scenes" / "fuzz.json", text, size);
    WriteFile(gContent / "templates" / "Fuzz.json", text, size);
    WriteFile(gListContent / "build.json", text, size);

    Velmor::MemoryKeyValueStore store;
    Velmor::World world(store);
    world.SetErrorHandler([](const std::string&) {});
    auto& scenes = world.AddModule<Velmor::SceneManager>(world, Velmor::ContentRoot(gContent));
    Check([&] { scenes.CheckFile(gContent / "scenes" / "fuzz.json"); });
    Check([&] { scenes.Template("templates/Fuzz.json"); });
    Check([&] { Velmor::SceneManager(world, Velmor::ContentRoot(gListContent)); });
    return 0;
}

/*
 * Owns the ImGui context from construction to destruction and runs its frame. The calls go
 * BeginFrame, the UI code, EndFrame, then Submit, which draws what EndFrame rendered. Window
 * settings are loaded once at the start, and saved when ImGui asks for it and again at
 * destruction.
 */
#include "engine/ui/imgui/ImGuiLayer.h"

#include <chrono>
#include <optional>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/Log.h"
#include "engine/platform/SafeFiles.h"
#include "engine/ui/imgui/FontFinder.h"

namespace Velmor {

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_GLContext context,
                       const std::filesystem::path& iniFile)
    : _iniFile(iniFile) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui would open the file by name with the umask's mode; this layer reads
    // and writes it through SafeFiles instead (0600, no links followed).
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    LoadSettings();
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 12.0f;
    style.FrameRounding = 10.0f;
    style.WindowPadding = ImVec2(24.0f, 20.0f);
    style.FramePadding = ImVec2(16.0f, 10.0f);
    style.ItemSpacing = ImVec2(12.0f, 14.0f);

    // Inclusive pairs ended by a zero: Latin, general punctuation and currency signs. Static
    // because ImGui keeps the pointer and reads it when the atlas is built, after this
    // constructor's locals are gone.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    auto regular = FontFinder::Find(false);
    auto bold = FontFinder::Find(true);
    if (regular)
        _regular =
            io.Fonts->AddFontFromFileTTF(regular->string().c_str(), kFontPixels, &config, kRanges);
    if (bold)
        _bold = io.Fonts->AddFontFromFileTTF(bold->string().c_str(), kFontPixels, &config, kRanges);
    // Taken before the fallback fills _regular, so it stays false with the built-in font.
    _systemFont = _regular || _bold;
    if (!_systemFont) {
        Log::Warning(
            "no DejaVu Sans font found (install fonts-dejavu-core); using the built-in font");
        ImFontConfig fallback;
        fallback.SizePixels = 26.0f;
        _regular = io.Fonts->AddFontDefault(&fallback);
    }
    // One face stands in for the other, so neither Regular nor Bold returns null.
    if (!_regular)
        _regular = _bold;
    if (!_bold)
        _bold = _regular;
    io.FontDefault = _regular;
    // Text at window scale 1 is 48 * 0.5 = 24 pixels high, or 26 * 0.5 = 13 with the built-in
    // font.
    io.FontGlobalScale = 0.5f;

    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiLayer::~ImGuiLayer() {
    // Saving reads the settings out of the context, and the backends keep their data in it, so
    // both come before DestroyContext.
    SaveSettings();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    return WantsMouse();
}

bool ImGuiLayer::WantsMouse() const {
    return ImGui::GetIO().WantCaptureMouse;
}

double ImGuiLayer::BeginFrame() {
    const auto start = std::chrono::steady_clock::now();
    // The backends go first because ImGui::NewFrame uses the display size, time and input they
    // supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    const std::chrono::duration<double, std::milli> backends =
        std::chrono::steady_clock::now() - start;
    ImGui::NewFrame();
    return backends.count();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    if (ImGui::GetIO().WantSaveIniSettings)
        SaveSettings();
}

void ImGuiLayer::LoadSettings() {
    if (_iniFile.empty())
        return;
    try {
        if (std::optional<std::string> text = ReadFileNoFollow(_iniFile)) {
            ImGui::LoadIniSettingsFromMemory(text->data(), text->size());
            // Moved only after ImGui has parsed it. Keeping the text lets SaveSettings skip a
            // write that would change nothing.
            _iniSaved = std::move(*text);
        }
    } catch (const std::filesystem::filesystem_error& e) {
        WarnSettings(DescribeFileError(e));
    }
}

void ImGuiLayer::SaveSettings() {
    // With no IniFilename ImGui leaves this flag to the application. Clearing it before anything
    // can fail stops EndFrame from retrying a failed write every frame.
    ImGui::GetIO().WantSaveIniSettings = false;
    if (_iniFile.empty())
        return;
    std::string text = ImGui::SaveIniSettingsToMemory();
    if (text == _iniSaved)
        return;
    try {
        ReplaceFile(_iniFile, text);
        // Reached only if ReplaceFile did not throw, so a text that failed to write still counts
        // as unsaved next time.
        _iniSaved = std::move(text);
    } catch (const std::filesystem::filesystem_error& e) {
        WarnSettings(DescribeFileError(e));
    }
}

void ImGuiLayer::WarnSettings(const std::string& message) {
    // One warning for the layer's lifetime, shared by loading and saving.
    if (_iniWarned)
        return;
    _iniWarned = true;
    Log::Warning("the window layout is not kept: " + message);
}

int ImGuiLayer::Submit() {
    // Null until a first frame has been rendered, and then there is nothing to draw.
    ImDrawData* data = ImGui::GetDrawData();
    if (!data)
        return 0;
    ImGui_ImplOpenGL3_RenderDrawData(data);
    int calls = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer)
            calls += (cmd.UserCallback == nullptr && cmd.ElemCount > 0);
    }
    return calls;
}

}  // namespace Velmor

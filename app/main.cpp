#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <iostream>

#include "app/AppOptions.h"
#include "app/RunGame.h"
#include "app/SaveCommands.h"
#include "engine/core/PrintableText.h"
#include "engine/platform/DataPaths.h"

namespace {

constexpr int kBadUsage = 2;

void PrintPaths(const Velmor::DataPaths& paths) {
    std::cout << "data:   " << paths.DataFolder.string() << '\n'
              << "config: " << paths.ConfigFolder.string() << '\n'
              << "state:  " << paths.StateFolder.string() << '\n'
              << "store:  " << paths.StoreFile().string() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    // Logs go to stderr so that stdout carries only what a command prints (JSON for tools).
    spdlog::set_default_logger(spdlog::stderr_color_mt("bellhop"));
    spdlog::set_pattern("%^%l%$: %v");

    Bellhop::ParsedCommandLine parsed = Bellhop::ParseAppOptions(argc, argv);
    std::cout << parsed.Output;
    std::cerr << parsed.Error;
    if (!parsed.Options) {
        return parsed.ExitCode;
    }
    Bellhop::AppOptions options = std::move(*parsed.Options);
    try {
        options.Paths = Velmor::DataPaths::ForThisProcess(options.DataDir);
        switch (options.Command) {
            case Bellhop::AppCommand::PrintPaths:
                PrintPaths(options.Paths);
                return 0;
            case Bellhop::AppCommand::SaveShow:
                return Bellhop::ShowSave(options, std::cout, std::cerr);
            case Bellhop::AppCommand::SaveReset:
                return Bellhop::ResetSave(options, std::cout, std::cerr);
            case Bellhop::AppCommand::Play:
                options.Paths.CreateFolders();
                return Bellhop::RunGame(options);
        }
    } catch (const Velmor::DataPathsError& e) {
        std::cerr << "bellhop: " << e.what() << '\n';
        return kBadUsage;
    } catch (const std::exception& e) {
        // Whatever got here may quote a name from a file.
        std::cerr << "bellhop: " << Velmor::PrintableText(e.what()) << '\n';
        return 1;
    }
    return 0;
}

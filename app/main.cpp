#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <iostream>

#include "app/AppOptions.h"
#include "app/RunGame.h"
#include "app/SaveCommands.h"
#include "engine/core/PrintableText.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/LogFile.h"
#include "engine/platform/SafeFiles.h"

namespace {

constexpr int kBadUsage = 2;
// The game's folder in each base folder (~/.local/share/bellhop...).
constexpr const char* kApplicationName = "bellhop";

void PrintPaths(const Velmor::DataPaths& paths) {
    std::cout << "data:   " << paths.DataFolder.string() << '\n'
              << "config: " << paths.ConfigFolder.string() << '\n'
              << "state:  " << paths.StateFolder.string() << '\n'
              << "store:  " << paths.StoreFile().string() << '\n'
              << "log:    " << paths.LogFile().string() << '\n';
}

// One game per data folder for the whole run; a folder that cannot be locked
// is a folder to fix, like one that cannot be created.
Velmor::DataFolderLock LockDataFolder(const Velmor::DataPaths& paths) {
    try {
        return Velmor::DataFolderLock(paths.LockFile());
    } catch (const std::filesystem::filesystem_error& e) {
        throw Velmor::DataPathsError("cannot lock the data folder: " +
                                     Velmor::DescribeFileError(e));
    }
}

// The log file is a help, not a need: a game that cannot keep one still plays.
void AttachLogFile(const Velmor::DataPaths& paths) {
    try {
        Velmor::LogFile::Attach(paths.LogFile(), std::string("bellhop ") + BELLHOP_VERSION +
                                                     " started; data folder " +
                                                     paths.DataFolder.string());
    } catch (const std::filesystem::filesystem_error& e) {
        spdlog::warn("no log file: {}; the log goes to stderr only", Velmor::DescribeFileError(e));
    }
    for (const std::filesystem::path& folder : paths.FoldersOthersCanWrite()) {
        spdlog::warn(
            "others can write to {}; the game refuses links there and keeps its files 0600, so "
            "the progress stays private",
            folder.string());
    }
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
        options.Paths = Velmor::DataPaths::ForThisProcess(kApplicationName, options.DataDir);
        switch (options.Command) {
            case Bellhop::AppCommand::PrintPaths:
                PrintPaths(options.Paths);
                return 0;
            case Bellhop::AppCommand::SaveShow:
                return Bellhop::ShowSave(options, std::cout, std::cerr);
            case Bellhop::AppCommand::SaveReset:
                return Bellhop::ResetSave(options, std::cout, std::cerr);
            case Bellhop::AppCommand::Play: {
                options.Paths.CreateFolders();
                Velmor::DataFolderLock lock = LockDataFolder(options.Paths);
                AttachLogFile(options.Paths);
                return Bellhop::RunGame(options);
            }
        }
    } catch (const Velmor::DataPathsError& e) {
        std::cerr << "bellhop: " << e.what() << '\n';
        return kBadUsage;
    } catch (const Velmor::DataFolderBusyError& e) {
        std::cerr << "bellhop: " << e.what() << '\n';
        return kBadUsage;
    } catch (const std::exception& e) {
        // Whatever got here may quote a name from a file.
        std::cerr << "bellhop: " << Velmor::PrintableText(e.what()) << '\n';
        return 1;
    }
    return 0;
}

// Sound and speech come from a module loaded at the first use: one that is
// missing or broken is reported, once, with where it was looked for or why
// it failed, and leaves no module (the program then rings the bell).

#include "MediaLoader.h"
#include "MyLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaLoaderTest, AMissingOrBrokenModuleIsReportedOnce) {
    TestSupport::TempDir dir{"belvane-media"};
    std::string logLines;
    Brask::MyLog& log = Brask::MyLog::Get();
    log.SetEnabled(true);
    log.SetPath((dir / "belvane.log").string());
    log.SetEcho([&logLines](const std::string& line) { logLines += line + "\n"; });

    const QString empty = QString::fromStdString((dir / "empty").string());
    const QString broken = QString::fromStdString((dir / "broken").string());
    std::filesystem::create_directories(dir / "empty");
    std::filesystem::create_directories(dir / "broken");
    TestSupport::WriteFile(dir / "broken" / Orrin::MediaLoader::ModuleFileName().toStdString(),
                           "not a library");

    const struct {
        QStringList folders;
        QString wanted;
    } cases[] = {
        {{empty, QStringLiteral("/no/such/folder")},
         QStringLiteral("the module libbelvane_media.so is in none of these folders: ") + empty +
             QStringLiteral(", /no/such/folder")},
        {{empty, broken},
         QStringLiteral("the module ") + broken + QStringLiteral("/libbelvane_media.so cannot be loaded: ")},
    };
    for (const auto& c : cases) {
        logLines.clear();
        Orrin::MediaLoader loader(c.folders);
        EXPECT_EQ(loader.Module(), nullptr);
        EXPECT_TRUE(loader.Error().startsWith(c.wanted)) << loader.Error().toStdString();
        EXPECT_EQ(loader.Module(), nullptr);
        const std::string line = "Sound and speech are not available: " + loader.Error().toStdString();
        const auto first = logLines.find(line);
        EXPECT_NE(first, std::string::npos) << logLines;
        EXPECT_EQ(logLines.find(line, first + 1), std::string::npos) << "logged twice:\n" << logLines;
    }
    log.Reset();
}

} // namespace

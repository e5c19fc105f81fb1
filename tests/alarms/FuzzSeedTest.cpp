// Every input the fuzz targets start from, read as they read it: among them
// the inputs that once hung a reader or wrote a file that did not read back.
// The clock's millisecond count stands still, so no search budget ends a
// loop: a reading that relied on one would not finish.

#include "AlarmFile.h"
#include "AlarmTestSupport.h"
#include "LegacyFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Seeds(const char* target) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(BELVANE_FUZZ_SEEDS) / target))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FuzzSeed : public AlarmTest {
protected:
    FuzzSeed() { SetNow("2024-05-06 12:00"); } // the fuzz targets' date
};

TEST_F(FuzzSeed, AlarmFilesReadAndWriteBackTheSame) {
    const auto seeds = Seeds("FuzzAlarmXml");
    ASSERT_FALSE(seeds.empty());
    for (const fs::path& seed : seeds) {
        WorkdayCalendar::Instance().ResetToDefault();
        const std::string text = Contents(seed);
        AlarmList alarms;
        if (AlarmFile::ParseXml(alarms, text.data(), text.size(), messages))
            ExpectFileRoundTrip(alarms, seed.filename().string());
    }
}

TEST_F(FuzzSeed, OlderFilesConvertToFilesThatReadBackTheSame) {
    const auto seeds = Seeds("FuzzLegacyFile");
    ASSERT_FALSE(seeds.empty());
    for (const fs::path& seed : seeds) {
        WorkdayCalendar::Instance().ResetToDefault();
        const std::string bytes = Contents(seed);
        AlarmList alarms;
        LegacyDocument document;
        // A damaged file may be rejected, once it has been read as far as it goes.
        if (LegacyFile::Parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), alarms,
                              document, messages))
            ExpectFileRoundTrip(alarms, seed.filename().string());
    }
}

} // namespace

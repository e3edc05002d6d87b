// What a save of the match costs: the part on the frame (taking the match into a save) against
// the parts on the saver's own thread (its text, and the atomic replacement of the file with
// its flushes), at every rest of a four-computer match. Target: the frame's part well under
// 1 ms.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "match/GameManger.h"
#include "match/MatchKeeper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/storage/DataFolder.h"
#include "scenes/SceneRegistry.h"

namespace {

// Plays one seeded, headless match in fixed steps and, after a step in which the keeper's save
// count has changed, repeats the stages of a save by hand with a clock reading between them. Each
// stage's times gather in a list of their own, in milliseconds, and are summed up once the match
// ends. The files go to a temporary folder that is removed at the end.
double Seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Takes its own copy to sort, since the median and percentile are read by position: 200 samples
// give indexes 100 and 198, while with 100 or fewer the 99% figure is the maximum.
void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms) {
        sum += m;
    }
    std::printf("%-36s %zu samples: mean %.3f ms, median %.3f ms, 99%% %.3f ms, max %.3f ms\n",
                what, ms.size(), sum / static_cast<double>(ms.size()), ms[ms.size() / 2],
                ms[ms.size() * 99 / 100], ms.back());
}

}  // namespace

int main() {
    Log::SetConsole(false);
    // mkdtemp writes the folder's real name over the X's, so the pattern must be a writable
    // string.
    std::string pattern = "/tmp/ludo-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern.data());
    EngineOptions options;
    options.headless = true;
    options.seed = 3;
    options.dataDir = folder;
    options.network = NetworkMode::Offline;
    Engine engine(options);
    std::string error;
    if (!RegisterScenes(engine, {"ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant", ""}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine.LoadScene("BoardScene");
    std::vector<double> frame;
    std::vector<double> texts;
    std::vector<double> file;
    std::size_t bytes = 0;
    int saves = 0;
    // The time limit ends a match that never finishes, after 10,800 s of engine time.
    while (GameManger::instance && !GameManger::instance->gameOver &&
           engine.GetTime().time < 3 * 3600) {
        engine.Step(1.0f / 60);
        MatchKeeper* keeper = engine.FindComponent<MatchKeeper>();
        GameManger* manager = GameManger::instance.Get();
        if (!keeper || !manager || keeper->SavesAsked() == saves) {
            continue;
        }
        saves = keeper->SavesAsked();
        // Neighbouring stages share a reading, so no work between them goes uncounted.
        const double start = Seconds();
        const MatchSave save = MatchKeeper::Take(*manager);
        const double taken = Seconds();
        const std::string text = save.ToText();
        const double made = Seconds();
        DataFolder::WriteFileAtomic(folder + "/bench.json", text, &error, true);
        const double written = Seconds();
        frame.push_back((taken - start) * 1e3);
        texts.push_back((made - taken) * 1e3);
        file.push_back((written - made) * 1e3);
        // Overwritten at each sample, so the size printed is the last save's.
        bytes = text.size();
    }
    std::printf("match saves at %d rests, %zu bytes each\n", saves, bytes);
    Report("on the frame (capture)", frame);
    Report("off the frame (text)", texts);
    Report("off the frame (atomic file write)", file);
    std::error_code ignored;
    // With an error code given, a failed removal doesn't throw and the results still stand.
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

// The recorder's clock: whatever the timer's deadlines were in the window (on time, two ticks
// queued at once, ticks dropped behind a slow frame), the script it writes brings the headless
// clock, 66 ms a tick, to the very clock the game saw at every message.
#include "shell/headless_script.h"
#include "shell/recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(Recorder, TheScriptItWritesGivesTheGameTheClockItSawAtEveryMessage) {
    using platform::Message;
    const platform::WindowHandle window = 1;
    auto timer = [&](std::uint32_t due) {
        return std::make_pair(Message{window, platform::WM_TIMER, 1, 0}, due);
    };
    auto key = [&](std::uint32_t message, int code) {
        return std::make_pair(Message{window, message, std::uintptr_t(code), 0}, 0u);
    };
    const std::pair<Message, std::uint32_t> messages[] = {
        timer(566),
        timer(632), // on time
        key(platform::WM_KEYDOWN, platform::VK_RETURN),
        timer(698),
        key(platform::WM_KEYUP, platform::VK_RETURN),
        timer(764),
        timer(764),  // the second queued before the first was taken
        timer(1028), // three ticks dropped behind a slow frame
        timer(1090), // a deadline that came early by the window's clock
        {Message{window, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::pointParam({12, 300})}, 0},
        timer(1160),
        {Message{window, platform::WM_CLOSE, 0, 0}, 0},
    };

    const fs::path file =
        fs::temp_directory_path() / ("quillmoor-recorder-" + std::to_string(::getpid()) + ".txt");
    const fs::path noSaves = fs::temp_directory_path() / "quillmoor-recorder-no-such-folder";
    std::vector<std::uint32_t> seen; // what the game's clock was while it handled each message
    {
        Recorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(file.string(), noSaves.string(), &error)) << error;
        EXPECT_EQ(recorder.startClock(500), 500u);
        for (const auto& [m, due] : messages)
            seen.push_back(recorder.message(m, due, false));
        ASSERT_TRUE(recorder.close(&error)) << error;
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(file);

    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript(text.str(), "recording", commands, &error)) << error << "\n" << text.str();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0].op, ScriptCommand::Op::Clock);
    EXPECT_EQ(commands[1].op, ScriptCommand::Op::NoSaveFiles) << "the folder held no save";

    // The headless clock through the script, at each message it sends.
    using Op = ScriptCommand::Op;
    std::uint32_t clock = 0;
    std::vector<std::uint32_t> replayed;
    for (const ScriptCommand& c : commands) {
        switch (c.op) {
        case Op::Clock:
            clock = static_cast<std::uint32_t>(c.a);
            break;
        case Op::Wait:
            clock += static_cast<std::uint32_t>(c.a);
            break;
        case Op::Tick:
            for (int i = 0; i < c.a; ++i)
                replayed.push_back(clock += 66);
            break;
        case Op::KeyDown:
        case Op::KeyUp:
        case Op::StylusDown:
        case Op::Close:
            replayed.push_back(clock);
            break;
        default:
            break;
        }
    }
    EXPECT_EQ(replayed, seen) << text.str();
    // Never behind the window's deadline, never two ticks at one time.
    EXPECT_EQ(seen[7], 1028u);
    EXPECT_EQ(seen[6], seen[5] + 66);
    EXPECT_NE(text.str().find("keydown start\n"), std::string::npos) << "keys by their names";
    EXPECT_NE(text.str().find("stylusdown 12 300\n"), std::string::npos);
}

TEST(Recorder, ASaveThatCannotBeReadIsNoStartToRecordFrom) {
    const fs::path dir =
        fs::temp_directory_path() / ("quillmoor-recorder-saves-" + std::to_string(::getpid()));
    fs::create_directories(dir / saveFileName(2)); // a folder where the huntress's save would be
    Recorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.open((dir / "r.txt").string(), dir.string(), &error));
    EXPECT_NE(error.find("cannot record: "), std::string::npos) << error;
    EXPECT_NE(error.find(saveFileName(2)), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "r.txt"));
    fs::remove_all(dir);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "screenshot/imagewriter.h"
#include "screenshot/screengrabber.h"
#include "screenshot/screenshottaker.h"

#include <QStringList>

#include <deque>
#include <utility>
#include <vector>

// Recording fakes of what the screenshots use: a screen, a file writer, the
// user's answers, the clipboard and the timers (moved by the test).

struct FakeGrabber : ScreenGrabber {
    GrabStatus answer = GrabStatus::Ok;
    QImage picture;
    int grabs = 0;

    FakeGrabber() : picture(64, 48, QImage::Format_RGB32) { picture.fill(0xff336699); }
    GrabStatus status() override { return answer; }
    ScreenGrab grab() override {
        ++grabs;
        if (answer != GrabStatus::Ok)
            return {answer, {}};
        return {GrabStatus::Ok, picture};
    }
};

struct RecordingWriter : ImageWriter {
    struct Write {
        ScreenshotFormat format;
        QString path;
        int quality;
    };
    std::vector<Write> writes;
    bool succeed = true;

    bool write(const QImage&, ScreenshotFormat format, const QString& path, int quality) override {
        writes.push_back({format, path, quality});
        return succeed;
    }
};

struct FakePrompts : ScreenshotPrompts {
    struct Question {
        QString folder, fileName, suffix;
    };
    std::vector<Question> questions;
    // The answer of the save dialog; nothing is Cancel.
    std::optional<QString> answer;
    QStringList messages;
    QStringList errors;
    // Called while the dialog is "open" (a nested event loop in the program).
    std::function<void()> whileAsking;

    std::optional<QString> askSavePath(const QString& folder, const QString& fileName, const QString& suffix) override {
        questions.push_back({folder, fileName, suffix});
        if (whileAsking)
            whileAsking();
        return answer;
    }
    void showMessage(const QString& text) override { messages.append(text); }
    void showError(const QString& text) override { errors.append(text); }
};

struct FakeClipboard : ScreenshotClipboard {
    std::vector<QImage> images;
    void setImage(const QImage& image) override { images.push_back(image); }
};

// Time moves only when the test says so.
struct FakeTimers : ScreenshotTimers {
    int interval = 0; // of the repeating timer; 0 while stopped
    std::function<void()> tick;
    std::deque<std::pair<int, std::function<void()>>> pending; // delay, action
    std::vector<int> delays;                                   // every delay asked for

    void startRepeating(int intervalMs, std::function<void()> onTick) override {
        interval = intervalMs;
        tick = std::move(onTick);
    }
    void stopRepeating() override { interval = 0; }
    void later(int delayMs, std::function<void()> action) override {
        delays.push_back(delayMs);
        pending.emplace_back(delayMs, std::move(action));
    }

    bool running() const { return interval > 0; }
    // One interval of the repeating timer passes (nothing while it is stopped).
    void fireTick() {
        if (running())
            tick();
    }
    // Every delayed action falls due.
    void runPending() {
        while (!pending.empty()) {
            auto action = std::move(pending.front().second);
            pending.pop_front();
            action();
        }
    }
};

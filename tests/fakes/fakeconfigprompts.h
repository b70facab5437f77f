// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "config/configlogic.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers the configuration dialog's prompts and records what it was asked.
class RecordingConfigPrompts : public ConfigPrompts {
public:
    void message(const QString& text) override { messages.append(text); }
    bool question(const QString& text) override {
        questions.append(text);
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void error(const QString& text) override { errors.append(text); }
    QString findExecutable() override { return picked; }
    QString browseForFolder(const QString& start) override {
        folderStarts.append(start);
        return folder;
    }
    QString chooseCaFile(const QString& start) override {
        caFileStarts.append(start);
        return caFile;
    }
    void openHelp(const QString& topic) override { helpTopics.append(topic); }
    void openUrl(const QString& url) override { urls.append(url); }

    QList<bool> answers; // the next questions' answers, Yes = true; No when none is left
    QString picked;      // the file picker's answer
    QString folder;      // the folder browser's answer
    QString caFile;      // the CA file picker's answer
    QStringList messages, questions, errors, folderStarts, caFileStarts, helpTopics, urls;
};

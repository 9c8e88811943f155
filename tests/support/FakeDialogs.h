#pragma once

#include "ui/Dialogs.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tallimo::test {

// Records every box the program opens and answers the save dialog from a queue, so no
// test ever waits in a nested event loop. Installed for the lifetime of the object.
class FakeDialogs final : public Dialogs {
public:
    FakeDialogs() { Dialogs::install(this); }
    ~FakeDialogs() override { Dialogs::install(nullptr); }
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    void showPrompt(const QString& text) override { prompts << text; }
    void showError(const QString& text) override { errors << text; }

    std::optional<QString> askOpenFileName(QWidget*, const QString& title, const QString&) override {
        openTitles << title;
        if (openAnswers.empty())
            return std::nullopt;
        std::optional<QString> answer = openAnswers.front();
        openAnswers.erase(openAnswers.begin());
        return answer;
    }

    std::optional<SaveFileAnswer> askSaveFileName(QWidget*, const SaveFileRequest& request) override {
        saveRequests.push_back(request);
        if (saveAnswers.empty())
            return std::nullopt;
        std::optional<SaveFileAnswer> answer = saveAnswers.front();
        saveAnswers.erase(saveAnswers.begin());
        return answer;
    }

    QStringList prompts;
    QStringList openTitles;
    // The open dialog's answers in order; std::nullopt, or an empty queue, is a cancel.
    std::vector<std::optional<QString>> openAnswers;
    QStringList errors;
    std::vector<SaveFileRequest> saveRequests;
    // Answers in order; std::nullopt is a cancel. An empty queue cancels.
    std::vector<std::optional<SaveFileAnswer>> saveAnswers;
};

} // namespace tallimo::test

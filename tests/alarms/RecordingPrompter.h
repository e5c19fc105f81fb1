#pragma once
// The prompter of the tests of the document, the views and the program.

#include "Prompter.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Records what the user is shown and asked and answers as the test told it.
class RecordingPrompter final : public Orrin::IPrompter {
public:
    void Message(const UserMessage& message, bool) override {
        shown.push_back(message);
        if (onShow) onShow(message);
    }
    bool AskYesNo(int stringId, const std::string& text, bool) override {
        asked.push_back(stringId);
        shown.push_back({stringId, text, MessageIcon::Question});
        if (yesNoAnswers.empty()) return yes;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    Answer ConfirmForEach(const std::string& text, bool) override {
        questions.push_back(text);
        if (answers.empty()) return confirm;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    Answer AskSaveChanges(const std::string&) override { return saveChanges; }
    std::optional<std::string> AskSavePath(const std::string& proposed) override {
        proposals.push_back(proposed);
        return acceptProposal ? std::optional<std::string>(proposed) : savePath;
    }
    std::string AskOpenPath(const std::string&, Orrin::OpenPurpose purpose) override {
        browsePurposes.push_back(purpose);
        return browseAnswer;
    }

    std::vector<UserMessage> shown;     // messages and Yes-or-No questions
    std::vector<std::string> questions; // the several-alarms questions
    std::deque<Answer> answers;         // then confirm
    Answer confirm = Answer::Yes;
    std::vector<int> asked;        // the Yes-or-No questions' string numbers
    std::deque<bool> yesNoAnswers; // then yes
    bool yes = false;
    Answer saveChanges = Answer::Cancel;
    std::vector<std::string> proposals;
    bool acceptProposal = false; // Save As at the proposed path, else at savePath
    std::optional<std::string> savePath;
    std::function<void(const UserMessage&)> onShow;
    std::string browseAnswer; // the open dialog's choice
    std::vector<Orrin::OpenPurpose> browsePurposes;
};

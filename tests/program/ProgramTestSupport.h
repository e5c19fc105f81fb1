#pragma once
// Support for the program's widget tests: a prompter answered in advance and
// event windows that only record.

#include "EventWindow.h"
#include "Prompter.h"

#include <deque>
#include <string>
#include <vector>

class ScriptedPrompter final : public Orrin::IPrompter {
public:
    void Message(const UserMessage& message, bool) override { messages.push_back(message); }
    bool AskYesNo(int stringId, const std::string& text, bool) override {
        asked.push_back(stringId);
        questions.push_back(text);
        return Next(true);
    }
    Answer ConfirmForEach(const std::string& text, bool) override {
        confirmations.push_back(text);
        if (confirmAnswers.empty()) return Answer::Yes;
        const Answer answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
    Answer AskSaveChanges(const std::string&) override { return Answer::No; }
    std::optional<std::string> AskSavePath(const std::string&) override { return std::nullopt; }
    std::string AskOpenPath(const std::string&, Orrin::OpenPurpose purpose) override {
        ++browsed;
        browsePurposes.push_back(purpose);
        return browseAnswer;
    }

    std::deque<bool> yesNoAnswers;
    std::deque<Answer> confirmAnswers; // Yes when empty
    std::vector<std::string> confirmations;
    std::string browseAnswer;
    int browsed = 0;
    std::vector<Orrin::OpenPurpose> browsePurposes;
    std::vector<int> asked;
    std::vector<std::string> questions;
    std::vector<UserMessage> messages;

private:
    bool Next(bool fallback) {
        if (yesNoAnswers.empty()) return fallback;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
};

class NoEventWindows final : public IEventWindowFactory {
public:
    std::unique_ptr<IEventWindow> CreateEventWindow(const EventWindowRequest&) override {
        ++created;
        return nullptr;
    }
    int created = 0;
};

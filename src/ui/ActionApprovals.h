#pragma once
// The actions of alarms that the user has approved: running a program or
// opening a document or address (the application with its argument
// template and the message that can fill it), and sending mail (the recipients
// with the attachment paths). An alarm file can come from anywhere; only what the
// user approved runs without a question.
//
// Each approval is the SHA-256 of a canonical form of the action, kept in
// the user's settings and never in the alarm file, so a file cannot approve
// itself. The form holds the alarm's name and every part of the action that
// decides what runs or leaves the computer, so a changed argument template,
// program, recipient or attachment is a new action that is asked about again.

#include "EventServices.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class CAlarm;

// Where the approvals are kept (the settings store); save reports whether they reached the disk.
struct ApprovalStorage {
    std::function<std::vector<std::string>()> load;
    std::function<bool(const std::vector<std::string>& keys)> save;
};

class ActionApprovals {
public:
    explicit ActionApprovals(ApprovalStorage storage);

    // The approval key of an action (hex SHA-256 of its canonical form).
    static std::string KeyOf(const LaunchRequest& request);
    static std::string KeyOf(const MailRequest& request);
    // Every mail that goes anywhere: a received file must not send the user's mail, with or
    // without files, to addresses the user never chose.
    static bool NeedsApproval(const MailRequest& request) {
        return !request.to.empty() || !request.cc.empty() || !request.bcc.empty() || !request.attachments.empty();
    }

    bool IsApproved(const std::string& key) const;
    bool IsApproved(const LaunchRequest& request) const { return IsApproved(KeyOf(request)); }
    bool IsApproved(const MailRequest& request) const {
        return !NeedsApproval(request) || IsApproved(KeyOf(request));
    }
    // Approves from now on. False when it could not be stored: it then holds for this run only.
    [[nodiscard]] bool Approve(const std::string& key);
    // The alarm's actions as it is set now (the property sheet's OK): its application, when it
    // has one, and its mail, when it has recipients.
    [[nodiscard]] bool ApproveAlarm(const CAlarm& alarm);

    // The requests the alarm's event makes.
    static LaunchRequest LaunchOf(const CAlarm& alarm, const COleDateTime& eventTime);
    static MailRequest MailOf(const CAlarm& alarm);

private:
    ApprovalStorage m_storage;
    std::set<std::string> m_keys;
};

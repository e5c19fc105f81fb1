// belvane-cli's requests to the running program: the edits of the file this
// instance has open run on its document (so its lists, its timer and its
// saving stay consistent), and pause and resume act on its alarms.

#include "CAlarmApp.h"

#include "AlarmScript.h"
#include "CAlarmDoc.h"
#include "CMainFrame.h"
#include "CDocumentUi.h"
#include "CommandIds.h"
#include "DBusService.h"
#include "InstanceChannel.h"
#include "MyLog.h"

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <string_view>

namespace {

Brask::ScriptReply Failed(const std::string& file, const std::string& why) {
    return {1, "", "belvane-cli: " + file + ": " + why + "\n"};
}

} // namespace

std::optional<Brask::ScriptReply> CAlarmApp::RunScript(const Brask::ScriptRequest& request) {
    if (!m_started || !m_doc || !m_frame || request.args.empty()) return std::nullopt;
    const std::string& command = request.args[0];
    if (command == "pause" || command == "resume") {
        const bool pause = command == "pause";
        if (pause != m_doc->IsPaused()) m_frame->OnCommand(pause ? Cmd::Pause : Cmd::Resume);
        Brask::LogPrintf("belvane-cli: the alarms are %s.", pause ? "paused" : "resumed");
        return Brask::ScriptReply{};
    }
    // "--cwd FOLDER" first: a relative file name is the caller's.
    if (request.args.size() < 3 || command != "--cwd") return std::nullopt;
    const std::vector<std::string> commandLine(request.args.begin() + 2, request.args.end());
    AlarmScript::Edit edit;
    std::string problem;
    if (!AlarmScript::Parse(commandLine, edit, problem)) return Brask::ScriptReply{2, "", "belvane-cli: " + problem + "\n"};
    const std::string file = (std::filesystem::path(request.args[1]) / edit.file).string();
    if (m_doc->GetPathName().empty() ||
        Brask::FileClaim::CanonicalPath(file) != Brask::FileClaim::CanonicalPath(m_doc->GetPathName()))
        return std::nullopt;
    const AlarmEdits::Outcome outcome = ApplyEdit(edit.run);
    if (!outcome.ok) return Failed(edit.file, outcome.error);
    return Brask::ScriptReply{};
}

AlarmEdits::Outcome CAlarmApp::ApplyEdit(const AlarmScript::Run& edit) {
    // Not while the document waits for an answer, nor under a dialog that may hold one of its alarms.
    if (HoldRestart() || QApplication::activeModalWidget())
        return AlarmEdits::Outcome::Fail("Belvane is waiting for an answer in one of its windows; try again once it is closed");
    const AlarmEdits::Outcome outcome = edit(*m_doc);
    if (!outcome.ok) return outcome;
    // Saved as any change is; a failure is shown in the program.
    if (m_doc->IsModified() && !m_doc->GetPathName().empty()) m_doc->Modify();
    if (m_doc->IsModified()) return AlarmEdits::Outcome::Fail("changed in Belvane, but not saved (Belvane says why)");
    return outcome;
}

void CAlarmApp::StartDBusService() {
    DBusService::Program program;
    program.show = [this] { m_frame->OpenWindow(); };
    program.openFile = [this](const std::string& path) { return OpenFile(path); };
    program.pause = [this](bool pause) {
        if (pause != m_doc->IsPaused()) m_frame->OnCommand(pause ? Cmd::Pause : Cmd::Resume);
    };
    program.edit = [this](const AlarmScript::Run& edit) { return ApplyEdit(edit); };
    m_dbus = new DBusService(*m_doc, std::move(program), this);
    if (!m_dbus->Register()) {
        delete m_dbus;
        m_dbus = nullptr;
        return;
    }
    m_doc->SetTrace([this](const char* what, const CAlarm& alarm) {
        if (m_dbus && std::string_view(what) == "fire") m_dbus->NotifyFired(alarm);
    });
    m_ui->SetChanged([this] {
        if (m_dbus) m_dbus->NotifyChanged();
    });
}

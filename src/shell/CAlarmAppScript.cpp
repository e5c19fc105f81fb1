// Other programs and the open file: belvane-cli's requests (the edits of the
// file this instance has open run on its document, so its lists, its timer
// and its saving stay consistent; pause and resume act on its alarms), the
// D-Bus interface, and the reload when another program replaces the file.

#include "CAlarmApp.h"

#include "AlarmScript.h"
#include "CAlarmDoc.h"
#include "CMainFrame.h"
#include "CDocumentUi.h"
#include "CommandIds.h"
#include "AlarmFile.h"
#include "DBusService.h"
#include "FileWatcher.h"
#include "InstanceChannel.h"
#include "MyLog.h"
#include "QtPrompter.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>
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
        if (HoldRestart() || QApplication::activeModalWidget())
            return Brask::ScriptReply{1, "", "belvane-cli: Belvane is waiting for an answer in one of its windows; "
                                             "try again once it is closed\n"};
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
    if (!AlarmScript::Parse(commandLine, edit, problem)) {
        // belvane-cli read it before sending, so it comes from another version; every
        // running instance has the request and only the one with the file may answer it.
        Brask::LogPrintf("belvane-cli: a request this version cannot read (%s) is left to the others.",
                         problem.c_str());
        return std::nullopt;
    }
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
    // Another program may have replaced the file a moment ago: the edit goes onto what the file
    // holds now, never onto the alarms it replaced (saving them would drop its change).
    if (m_watcher && m_watcher->HasUnseenChange()) {
        if (!m_doc->IsModified()) ReloadChangedFile();
        if (m_watcher->HasUnseenChange())
            return AlarmEdits::Outcome::Fail(
                "was just changed by another program, and Belvane has not taken the change in yet; try again");
    }
    const AlarmEdits::Outcome outcome = edit(*m_doc);
    if (!outcome.ok) return outcome;
    // Saved as any change is; a failure is shown in the program.
    if (m_doc->IsModified() && !m_doc->GetPathName().empty()) m_doc->Modify();
    if (m_doc->IsModified()) return AlarmEdits::Outcome::Fail("changed in Belvane, but not saved (Belvane says why)");
    return outcome;
}

void CAlarmApp::StartFileWatcher() {
    m_watcher = new FileWatcher(this);
    connect(m_watcher, &FileWatcher::ChangedOutside, this, [this] { ReloadChangedFile(); });
    // The program's own writes are known to the watcher (the path may change with them: Save As).
    m_doc->SetWriter([this](const AlarmList& alarms, const std::string& path) {
        // The reload of an outside change waits for open dialogs; a save after one of them must
        // not silently write over that change.
        if (path == m_doc->GetPathName() && m_watcher->HasUnseenChange() && !KeepOwnOverChange(path)) {
            // Nothing is written: the file's alarms are taken in as soon as Belvane is free.
            QTimer::singleShot(0, this, [this] {
                m_doc->SetModifiedFlag(false);
                ReloadChangedFile();
            });
            return CAlarmDoc::WriteResult(true);
        }
        CAlarmDoc::WriteResult written = CAlarmDoc::WriteAlarmFile(alarms, path);
        if (written.ok) {
            if (path == m_doc->GetPathName()) m_watcher->Remember();
            QTimer::singleShot(0, m_watcher, [this] { m_watcher->Watch(m_doc->GetPathName()); });
        }
        return written;
    });
    m_watcher->Watch(m_doc->GetPathName());
}

bool CAlarmApp::KeepOwnOverChange(const std::string& path) {
    if (m_bShuttingDown) {
        // Nobody can answer while the session ends: the alarms here are saved, and
        // the other program's file is kept beside it, so that neither is lost.
        const QString kept = QString::fromStdString(path) + ".changed-outside-" +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const bool copied = QFile::copy(QString::fromStdString(path), kept);
        Brask::LogPrintf("\t%s was changed outside before the save at the end of the session; %s %s.",
                         path.c_str(), copied ? "its version is kept as" : "it could not be kept as",
                         kept.toStdString().c_str());
        return true;
    }
    const std::string question = "The alarm file " + path +
                                 " has been changed by another program while Belvane was busy.\n\nSave the "
                                 "alarms here over it? Yes drops the other program's change; No takes the "
                                 "alarms of the file and drops the change just made here.";
    const bool keep = m_prompter->AskYesNo(0, question, m_messageBoxBeep);
    Brask::LogPrintf("\t%s was changed outside before a save; the user %s.", path.c_str(),
                     keep ? "saves the alarms shown over it" : "takes the file's alarms");
    return keep;
}

bool CAlarmApp::HasOpenEventWindow() const {
    for (const auto& alarm : m_doc->GetAlarms())
        if (alarm->GetEventDlg()) return true;
    return false;
}

void CAlarmApp::ReloadChangedFile() {
    const std::string path = m_doc->GetPathName();
    if (path.empty()) return;
    // Never inside the document's own work or one of its questions, under a
    // dialog, or while an event window is open (it stays usable): afterwards.
    if (HoldRestart() || QApplication::activeModalWidget() || HasOpenEventWindow()) {
        if (!m_reloadPending) {
            m_reloadPending = true;
            QTimer::singleShot(kReloadRetryMs, this, [this] {
                m_reloadPending = false;
                ReloadChangedFile();
            });
        }
        return;
    }
    Brask::LogInOut scope("CAlarmApp::ReloadChangedFile");
    // The file must read as an alarm file before anything of the program's is dropped.
    {
        AlarmList probe;
        RecordingMessageSink sink;
        std::string reason;
        if (!AlarmFile::ReadFromXML(probe, path, sink, &reason)) {
            Brask::LogPrintf("\t%s was changed by another program but cannot be read (%s); the alarms shown stay.",
                             path.c_str(), reason.c_str());
            m_watcher->Remember(); // told once; the next change is looked at again
            return;
        }
    }
    if (m_doc->IsModified()) {
        const std::string question = "The alarm file " + path +
                                     " has been changed by another program, and the alarms here have changes "
                                     "that are not saved.\n\nTake the alarms of the file? Yes drops the changes "
                                     "made here; No keeps them and saves them over the file.";
        if (!m_prompter->AskYesNo(0, question, m_messageBoxBeep)) {
            Brask::LogPrintf("\tThe user keeps the alarms shown; they are saved over the file.");
            m_doc->Modify();
            return;
        }
    }
    m_doc->SetModifiedFlag(false);
    const bool opened = m_doc->OpenDocument(path);
    Brask::LogPrintf("\tReloaded %s: %s", path.c_str(), opened ? "done" : "failed");
    AfterNewDocument(opened ? path : std::string());
    m_watcher->Watch(m_doc->GetPathName());
}

void CAlarmApp::StartDBusService() {
    DBusService::Program program;
    program.show = [this] { m_frame->OpenWindow(); };
    // Never under one of the document's questions or a dialog that holds an alarm: the caller is told to retry.
    program.busy = [this] { return HoldRestart() || QApplication::activeModalWidget() != nullptr; };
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

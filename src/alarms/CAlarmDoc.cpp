// The alarm document: collection, files, closing and the end of the session.
// The event timer's half is in CAlarmDocTimer.cpp.

#include "CAlarmDoc.h"

#include "AlarmFile.h"
#include "FileAccess.h"
#include "MyLog.h"
#include "SafeFile.h"
#include "WaitCursor.h"
#include "WorkdayCalendar.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// True only for a regular file; a folder or any filesystem error gives false.
bool FileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(fs::path(path), error);
}

// Looks only at the owner-write permission bit; a status error gives false.
bool IsWritableFile(const std::string& path) {
    std::error_code error;
    const fs::perms perms = fs::status(fs::path(path), error).permissions();
    return !error && (perms & fs::perms::owner_write) != fs::perms::none;
}

// The first of X.alm.old, X.alm.old.1, X.alm.old.2, ... that names nothing:
// the backup of an earlier conversion is never replaced. Gives up after a
// thousand names (the rename then fails and says so).
std::string FreeBackupPath(const std::string& path) {
    // For example, with X.alm.old and X.alm.old.1 taken, the loop returns X.alm.old.2.
    // symlink_status counts even a dangling link as taken. After the thousandth try,
    // X.alm.old.1000 is returned unchecked.
    const std::string base = path + ".old";
    std::string candidate = base;
    for (int n = 1; n <= 1000; ++n) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(fs::path(candidate), error);
        if (!fs::exists(status)) return candidate;
        candidate = base + "." + std::to_string(n);
    }
    return candidate;
}

// Only the first "%1" and the first "%2" are replaced; a text without "%2" ignores second.
std::string Fill(std::string text, const std::string& first, const std::string& second = "") {
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, first);
    if (const auto at = text.find("%2"); at != std::string::npos) text.replace(at, 2, second);
    return text;
}

} // namespace

void HeadlessDocumentUi::UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) {
    // The alarm view's delete path: refused while the alarm shows its event window.
    if (hint == Hint::kRemove && alarm && !alarm->HasEventDlg()) doc.DeleteAlarm(alarm);
}

// m_write starts as WriteAlarmFile; every save, retry and backup goes through it.
CAlarmDoc::CAlarmDoc(IDocumentUi& ui, Orrin::IPrompter& prompter, IEventTimer& timer,
                     IEventWindowFactory& windows, DocumentSettings settings, bool startPaused)
    : m_ui(ui), m_prompter(prompter), m_timer(timer), m_windows(windows), m_settings(settings),
      m_bDelayerPaused(startPaused),
      m_write(&CAlarmDoc::WriteAlarmFile) {}

// Makes one write attempt and returns success, or the error code and reason text for
// OnSaveDocument's retry decision.
CAlarmDoc::WriteResult CAlarmDoc::WriteAlarmFile(const AlarmList& alarms, const std::string& path) {
    // One attempt: the document decides whether a failure is worth another.
    std::string reason;
    std::error_code cause;
    if (AlarmFile::StoreAsXML(alarms, path, &reason, {1, {}}, &cause)) return true;
    return {cause, reason};
}

CAlarmDoc::~CAlarmDoc() {
    m_timer.Stop();
}

void CAlarmDoc::Show(int id, const std::string& text, MessageIcon icon) {
    // Unattended (during an end of session that cannot ask), messages are only logged.
    if (m_unattended) {
        Brask::LogPrintf("\tNot shown, nobody can answer now: %s", text.c_str());
        return;
    }
    m_prompter.Message({id, text, icon}, m_settings.messageBoxBeep);
}

void CAlarmDoc::ShowDisplayingEvent(const CAlarm& alarm) {
    Show(1501, Fill("Unable to close because the '%1' alarm is displaying an event. Please dismiss the event "
                    "window by "
                    "clicking the Snooze or Off button, then try to close again.",
                    alarm.name));
}

void CAlarmDoc::ShowUnableToSave(const std::string& path) {
    Show(1620, Fill("Unable to save alarms to %1.\r\rYou can try again later or use the \"File > Save As\" "
                    "command to "
                    "save the file elsewhere.",
                    path));
}

void CAlarmDoc::ReportUnableToSave(const std::string& path, const WriteResult& written,
                                   const std::string& backup) {
    // The system's own words for the cause: permission denied, read-only file system, ...
    const std::string cause = written.cause ? written.cause.message() : written.reason;
    std::string text = "Unable to save alarms to " + path + (cause.empty() ? "." : " (" + cause + ").");
    if (!backup.empty()) text += " (A backup was saved in " + backup + ".)";
    text += "\r\rYour changes are kept, but not in that file. Do you want to save the alarms elsewhere now "
            "(\"File > Save As\")?";
    // Message 1621 is used when a backup file exists and its path is in the text, 1620 otherwise.
    const UserMessage question{backup.empty() ? 1620 : 1621, text, MessageIcon::Warning};
    if (m_unattended) {
        Brask::LogPrintf("\tNot asked, nobody can answer now: %s", text.c_str());
        return;
    }
    // On Yes the save path is asked for with the failing path as the proposal. If that save fails
    // too, the document stays modified.
    if (m_prompter.AskYesNo(question.stringId, question.text, m_settings.messageBoxBeep) && !DoSave(path))
        Brask::LogPrintf("\tThe alarms were not saved elsewhere either; the document stays modified.");
}

void CAlarmDoc::Traced(const char* what, const CAlarm& alarm) const {
    if (m_trace) m_trace(what, alarm);
}

// ---- Collection ----------------------------------------------------------

void CAlarmDoc::Add(std::unique_ptr<CAlarm> alarm) {
    // A single alarm goes through the vector overload, so both overloads share the view updates,
    // the modified flag and the timer restart.
    std::vector<std::unique_ptr<CAlarm>> one;
    one.push_back(std::move(alarm));
    Add(std::move(one));
}

void CAlarmDoc::Add(std::vector<std::unique_ptr<CAlarm>> alarms) {
    // An empty batch changes nothing: the document stays unmodified and the delayer is not
    // restarted.
    if (alarms.empty()) return;
    for (auto& alarm : alarms) {
        CAlarm* added = alarm.get();
        m_alarms.push_back(std::move(alarm));
        // Each alarm is announced to the views as soon as it is in the list; the delayer restarts
        // once for the whole batch.
        m_ui.UpdateAllViews(*this, Hint::kAdded, added);
    }
    m_modified = true;
    Brask::LogPrintf("CAlarmDoc::Add: RestartDelayer()");
    RestartDelayer();
}

// Nulls the caller's pointer after erasing it. An alarm not in the list leaves everything
// unchanged.
void CAlarmDoc::DeleteAlarm(CAlarm*& alarm) {
    const auto it =
        std::find_if(m_alarms.begin(), m_alarms.end(), [&](const auto& a) { return a.get() == alarm; });
    if (it == m_alarms.end()) return;
    m_alarms.erase(it);
    alarm = nullptr;
    // Removing the last alarm from a document with no file leaves it unmodified, so an empty
    // untitled document asks nothing on close.
    if (!m_alarms.empty() || !m_path.empty()) m_modified = true;
}

// Loaded alarms are appended without marking the document modified or updating any view.
void CAlarmDoc::AppendLoaded(AlarmList alarms) {
    for (auto& a : alarms)
        m_alarms.push_back(std::move(a));
}

CAlarm* CAlarmDoc::FindDefaultTemplate() const {
    for (const auto& a : m_alarms)
        if (a->default_template) return a.get();
    return nullptr;
}

// Clears the current default template first, so at most one alarm holds the flag.
void CAlarmDoc::SetDefaultTemplate(CAlarm& alarm) {
    if (CAlarm* current = FindDefaultTemplate()) current->default_template = false;
    alarm.default_template = true;
}

// ---- Files ---------------------------------------------------------------

void CAlarmDoc::SetPathName(const std::string& path) {
    // A converted older file is saved under the new extension. That name may
    // already hold another file, so it stays a proposal until the user picks it.
    m_askWhereToSave = LegacyFile::IsLegacyPath(path);
    // For example, "C:\a\My.alm" becomes "C:\a\My.alarm". The last four characters are dropped,
    // which assumes a four-character legacy extension.
    m_path = m_askWhereToSave ? path.substr(0, path.size() - 4) + ".alarm" : path;
}

void CAlarmDoc::Modify() {
    Brask::LogInOut scope("CAlarmDoc::Modify");
    // Every change is saved at once: to the current file if there is one, otherwise to a default
    // file or to a path the user picks.
    m_modified = true;
    if (!m_path.empty()) {
        DoFileSave();
        return;
    }
    const std::string folder = m_ui.DocumentsFolder();
    if (folder.empty()) {
        Brask::LogPrintf("SHGetSpecialFolderPath(CSIDL_MYDOCUMENTS) failed");
        Brask::LogPrintf("CAlarmDoc::Modify(): Can't get special-folder-path, so prompt the user.");
        DoFileSave();
        return;
    }
    Brask::LogPrintf("SHGetSpecialFolderPath(CSIDL_MYDOCUMENTS) returned '%s'", folder.c_str());
    const std::string path = (fs::path(folder) / "MyAlarms.alarm").string();
    // A MyAlarms.alarm that does not exist yet is written without asking; the document takes that
    // path only if the write succeeds.
    if (!FileExists(path)) {
        Brask::LogPrintf("CAlarmDoc::Modify(): File '%s' doesn't exist yet, so save it.", path.c_str());
        if (OnSaveDocument(path)) SetPathName(path);
    } else {
        Brask::LogPrintf(
            "CAlarmDoc::Modify(): File '%s' already exists, so prompt the user for a new filename.",
            path.c_str());
        DoFileSave();
    }
}

bool CAlarmDoc::DoFileSave() {
    // A converted legacy file's path is only a proposal, so the user always picks the name.
    if (m_askWhereToSave) return DoSave(m_path);
    // A save that failed may still have gone elsewhere, by the Save As it offers.
    if (!m_path.empty() && FileExists(m_path) && IsWritableFile(m_path))
        return OnSaveDocument(m_path) || !m_modified;
    // Reached for an untitled document or for a path that is missing or has no owner-write bit:
    // the user is asked, with the path or MyAlarms.alarm as the proposal.
    return DoSave(m_path.empty() ? "MyAlarms.alarm" : m_path);
}

bool CAlarmDoc::DoSave(const std::string& proposed) {
    // Unattended, no path can be chosen, so the save is reported as failed.
    if (m_unattended) {
        Brask::LogPrintf("\tNo file name can be asked for now: the alarms are not saved.");
        return false;
    }
    const std::optional<std::string> chosen = m_prompter.AskSavePath(proposed);
    if (!chosen) return false;
    // A failed write still counts as saved when the Save As offered by the failure report cleared
    // m_modified; the path is set only for a write that succeeded here.
    if (!OnSaveDocument(*chosen)) return !m_modified;
    SetPathName(*chosen);
    return true;
}

bool CAlarmDoc::WriteBackup(const std::string& path, std::string& backup) {
    backup = path + ".recover";
    // The backup is the path plus ".recover", written with a single attempt.
    if (m_write(m_alarms, backup).ok) return true;
    Brask::LogPrintf("\tFile %s did not save. StoreAsXML() failed.", backup.c_str());
    return false;
}

// Accepts the file only when it opens, is not empty, and its first line, after leading whitespace,
// starts with "<?xml ".
bool CAlarmDoc::IsVerifiedAlarmFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Brask::LogPrintf("\tFile %s does not exist.", path.c_str());
        return false;
    }
    std::error_code error;
    if (fs::file_size(fs::path(path), error) == 0 || error) {
        Brask::LogPrintf("\tFile %s is zero-length.", path.c_str());
        return false;
    }
    std::string line;
    std::getline(in, line);
    const auto first = line.find_first_not_of(" \t\r\n");
    const std::string trimmed = first == std::string::npos ? "" : line.substr(first);
    if (trimmed.rfind("<?xml ", 0) != 0) {
        Brask::LogPrintf("\tFile %s first line \"%s\" is incorrect.", path.c_str(), line.c_str());
        return false;
    }
    return true;
}

bool CAlarmDoc::OnSaveDocument(const std::string& path) {
    Brask::LogInOut scope("CAlarmDoc::OnSaveDocument");
    if (path.empty()) return false;
    Brask::LogPrintf("Setting MRUFile: %s", path.c_str());
    // The file is set as the most recent one before the write, so this happens even when the save
    // fails.
    m_ui.SetMruFile(path);
    WaitCursorScope waitCursor;

    WriteResult written = m_write(m_alarms, path);
    // Only a failure that may pass (a file held for a moment) is tried again:
    // permission denied or a read-only disk would fail the same way, and the
    // wait would only hold up the user.
    for (int attempt = 1; !written.ok; ++attempt) {
        Brask::LogPrintf("\tFile %s did not save. StoreAsXML() failed: %s", path.c_str(),
                         written.reason.c_str());
        // At most two writes are made. For example, a file held for a moment gets one more try
        // after m_retryWait, while permission denied stops after the first.
        if (attempt >= 2 || !AlarmFile::MayPass(written.cause)) break;
        std::this_thread::sleep_for(m_retryWait);
        written = m_write(m_alarms, path);
    }
    if (!written.ok) {
        std::string backup;
        // A failed backup clears its name so the report does not mention a backup.
        if (!WriteBackup(path, backup)) backup.clear();
        ReportUnableToSave(path, written, backup);
        return false;
    }

    // A write that reports success is still checked on disk. A bad result gets a backup, a notice
    // and one more write, and that second write is not verified again.
    if (!IsVerifiedAlarmFile(path)) {
        std::string backup;
        const char* tail =
            "\r\rBelvane will try to save it again. If this attempt fails, you should use the \"File > "
            "Save As\" command to save the alarm file elsewhere.";
        if (WriteBackup(path, backup))
            Show(0, Fill("Unable to save alarms to %1. (A backup was saved in %2.)", path, backup) + tail);
        else
            Show(0, Fill("Unable to save alarms to %1.", path) + tail);
        if (!m_write(m_alarms, path).ok) {
            Brask::LogPrintf("\tFile %s did not save. StoreAsXML() failed.", path.c_str());
            ShowUnableToSave(path);
            return false;
        }
    }
    m_modified = false;
    return true;
}

bool CAlarmDoc::OnNewDocument() {
    Brask::LogPrintf("CAlarmDoc::OnNewDocument()");
    DeleteContents();
    m_path.clear();
    m_askWhereToSave = false;
    m_modified = false;
    return true;
}

void CAlarmDoc::FileNew() {
    // A new document is made only when there is a main window; otherwise the contents stay as they
    // are.
    if (m_ui.HasMainWindow()) OnNewDocument();
}

bool CAlarmDoc::OpenDocument(const std::string& path) {
    // The path is set only after a successful open. A converted legacy file gets the .alarm
    // proposal through SetPathName.
    if (!OnOpenDocument(path)) return false;
    SetPathName(path);
    return true;
}

bool CAlarmDoc::ConvertLegacyFile(const std::string& path) {
    // Read first: a file that cannot be read is reported as such, and the
    // open document stays as it is.
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!LegacyFile::ReadBytes(path, bytes, &reason)) {
        Brask::LogPrintf("\tError opening file %s: %s", path.c_str(), reason.c_str());
        Show(Strings::kCannotReadFile, Fill("The file %1 cannot be read (%2).", path, reason),
             MessageIcon::Warning);
        return false;
    }
    // The open document is emptied only after the legacy bytes were read.
    DeleteContents();
    m_legacy = {};
    RecordingMessageSink reported;
    if (!LegacyFile::Parse(bytes.data(), bytes.size(), m_alarms, m_legacy, reported, &reason)) {
        // Parse problems go straight to the prompter, not through Show, so they are not dropped
        // while unattended.
        for (const UserMessage& m : reported.messages)
            m_prompter.Message(m, m_settings.messageBoxBeep);
        Brask::LogPrintf("\tError opening file %s", path.c_str());
        m_ui.SetMruFile("");
        m_modified = false;
        m_openFoundDamage = true;
        // After a failed conversion the document is emptied and marked unmodified, with no file on
        // the recent list.
        FileNew();
        return false;
    }
    // The converted alarms are marked modified, so the user is asked to save them under the new
    // format.
    m_modified = true;
    m_ui.SetMruFile(path);
    // The converted alarms are open either way; only the old file's new name
    // is at stake. The rename itself refuses to replace a file, so a backup
    // that appears after the name was chosen is kept: the next free name is
    // taken instead. The notice comes after the rename so that it names the
    // file the old alarms are really in.
    const std::string backup = FreeBackupPath(path);
    std::string renamedTo = backup;
    std::error_code error = SafeFile::RenameNoReplace(path, renamedTo);
    // If another file took the chosen name before the rename, up to ten further free names are
    // tried. The loop stops early when FreeBackupPath returns the name that just failed.
    for (int retry = 0; error == std::errc::file_exists && retry < 10; ++retry) {
        const std::string next = FreeBackupPath(path);
        if (next == renamedTo) break;
        renamedTo = next;
        error = SafeFile::RenameNoReplace(path, renamedTo);
    }
    if (!error && renamedTo != backup)
        Brask::LogPrintf("\t%s appeared meanwhile; %s renamed to %s", backup.c_str(), path.c_str(),
                         renamedTo.c_str());
    Show(1414,
         Fill("Belvane will now convert your .alm file to the new .alarm format. You will be prompted to "
              "save the new file.\r\rYou should update any Windows shortcuts that refer to the .alm "
              "file.\r\rThe .alm file will be renamed to %1.",
              renamedTo));
    for (const UserMessage& m : reported.messages) // the values the conversion replaced
        m_prompter.Message(m, m_settings.messageBoxBeep);
    // A failed rename is only a warning: the conversion still succeeded and the alarms stay open.
    if (error) {
        Brask::LogPrintf("\tCould not rename %s to %s: %s", path.c_str(), renamedTo.c_str(),
                         error.message().c_str());
        Show(Strings::kCannotRenameAlm,
             Fill("The .alm file could not be renamed to %1 (%2). It was left as it is.", renamedTo,
                  error.message()),
             MessageIcon::Warning);
    }
    return true;
}

bool CAlarmDoc::OnOpenDocument(const std::string& path) {
    Brask::LogInOut scope("CAlarmDoc::OnOpenDocument");
    Brask::LogPrintf("CAlarmDoc::OnOpenDocument(%s)", path.c_str());
    m_openFoundDamage = false;
    if (path.empty()) {
        // A cancelled browse: nothing was asked for, so nothing is said.
        Brask::LogPrintf("\tNo path: nothing to open.");
        return false;
    }
    std::error_code statusError;
    // A status error makes exists false, so an inaccessible path is reported as not existing.
    if (!fs::exists(fs::status(fs::path(path), statusError))) {
        Show(1415, Fill("The file %1 does not exist.", path));
        return false;
    }
    // A FIFO or a device would hold the program in its read for ever.
    if (const std::string problem = Platform::RegularFileProblem(path); !problem.empty()) {
        Brask::LogPrintf("\tError opening file %s: %s", path.c_str(), problem.c_str());
        Show(Strings::kCannotReadFile, Fill("The file %1 cannot be read (%2).", path, problem), MessageIcon::Warning);
        return false;
    }
    // Legacy files are recognised by their path alone and go through conversion instead of the XML
    // reader.
    if (LegacyFile::IsLegacyPath(path)) return ConvertLegacyFile(path);

    // Read first: a file that cannot be read (permission denied, a folder, a
    // failing disk) is reported with the system's reason, not as a bad file,
    // and the open document stays as it is.
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!LegacyFile::ReadBytes(path, bytes, &reason)) {
        Brask::LogPrintf("\tError opening file %s: %s", path.c_str(), reason.c_str());
        // A read failure leaves the open alarms in place but still flags the open as having found
        // damage.
        m_openFoundDamage = true;
        Show(Strings::kCannotReadFile, Fill("The file %1 cannot be read (%2).", path, reason),
             MessageIcon::Warning);
        return false;
    }
    DeleteContents();
    m_modified = true;
    WaitCursorScope waitCursor;
    // Messages from the schema reader go to the prompter while the file is parsed.
    Orrin::PrompterMessages messages(m_prompter, m_settings.messageBoxBeep);
    if (!AlarmFile::ParseXml(m_alarms, reinterpret_cast<const char*>(bytes.data()), bytes.size(), messages,
                             &reason)) {
        Brask::LogPrintf("\tError opening file %s: %s", path.c_str(), reason.c_str());
        // A schema failure empties the document through FileNew, marks it unmodified and flags the
        // damage before the warning is shown.
        m_modified = false;
        m_openFoundDamage = true;
        FileNew();
        Show(Strings::kIncorrectSchema, Fill("%1 contains an incorrect schema.", path), MessageIcon::Warning);
        return false;
    }
    m_modified = false;
    return true;
}

void CAlarmDoc::DeleteContents() {
    // Views hear kEmptied while the alarms still exist. The workday calendar is cleared and
    // recalculated before the alarms are destroyed, then reset to its default.
    m_ui.UpdateAllViews(*this, Hint::kEmptied, nullptr);
    WorkdayCalendar& calendar = WorkdayCalendar::Instance();
    calendar.ClearNonWorkdays();
    calendar.RecalcAll();
    m_alarms.clear();
    calendar.ResetToDefault();
}

void CAlarmDoc::OnCloseDocument() {
    StopDelayer();
}

bool CAlarmDoc::CanClose() {
    Brask::LogInOut scope("CAlarmDoc::CanClose");
    // Without a main window, or while the session is ending, closing is always allowed.
    if (!m_ui.HasMainWindow()) {
        Brask::LogPrintf("\tReturn true");
        return true;
    }
    const bool ending = m_ui.IsEndingSession();
    Brask::LogPrintf("_bQueryEndSession is %s", ending ? "set. Closing..." : "reset. Checking...");
    if (ending) {
        Brask::LogPrintf("\tReturn true");
        return true;
    }
    bool ask = true;
    for (const auto& a : m_alarms) {
        // Any alarm showing an event window blocks the close, even after earlier questions were
        // answered.
        if (a->HasEventDlg()) {
            ShowDisplayingEvent(*a);
            Brask::LogPrintf("\tReturn false");
            return false;
        }
        // A snoozing alarm needs confirmation only when the setting asks for it. Yes to all stops
        // further questions, while No or Cancel stops the close.
        if (ask && a->chronos.IsSnoozing() && m_settings.confirmIfSnoozing) {
            const Answer answer =
                m_prompter.ConfirmForEach(Fill("The '%1' alarm is snoozing. Do you want to close the file anyway? "
                                         "(The alarm will continue to "
                                         "snooze.)\n\nClick Yes to close the file and continue. Click No or "
                                         "Cancel to return to Belvane.",
                                         a->name),
                                    m_settings.messageBoxBeep);
            if (answer == Answer::No || answer == Answer::Cancel) {
                Brask::LogPrintf("\tReturn false");
                return false;
            }
            if (answer == Answer::YesToAll) ask = false;
        }
    }
    Brask::LogPrintf("\tReturn true");
    return true;
}

bool CAlarmDoc::SaveModified() {
    Brask::LogInOut scope("CAlarmDoc::SaveModified");
    if (!CanClose()) return false;
    // An empty document with no file closes without asking.
    if (m_alarms.empty() && m_path.empty()) return true;
    if (!m_modified) return true;
    const std::string name = m_path.empty() ? "Untitled" : fs::path(m_path).filename().string();
    // Yes and Yes to all both save; No closes without saving; any other answer keeps the document
    // open.
    switch (m_prompter.AskSaveChanges(name)) {
    case Answer::Yes:
    case Answer::YesToAll:
        return DoFileSave();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

bool CAlarmDoc::QueryEndSession(bool canAsk) {
    Brask::LogInOut scope("CAlarmDoc::QueryEndSession");
    DocumentSettings::CloseAction action = m_settings.closeAction;
    // When nobody can answer, the Prompt action becomes Snooze, so open events survive the end of
    // the session.
    if (!canAsk && action == DocumentSettings::Prompt) {
        // A refusal would not keep the program; snoozing keeps the event.
        Brask::LogPrintf("\tThe session ends without asking: open events are snoozed.");
        action = DocumentSettings::Snooze;
    }
    const bool wasUnattended = m_unattended;
    // Unattended is forced on only for the closing of events, then restored to its previous value.
    m_unattended = m_unattended || !canAsk;
    const bool canEnd = CloseEventsForEndOfSession(action);
    m_unattended = wasUnattended;
    return canEnd;
}

bool CAlarmDoc::CloseEventsForEndOfSession(DocumentSettings::CloseAction action) {
    for (const auto& a : m_alarms) {
        if (!a->HasEventDlg()) continue;
        // Off and Snooze close each open window and mark the document modified. Any other action
        // refuses the end of the session at the first open event window.
        switch (action) {
        case DocumentSettings::Off:
            Brask::LogPrintf("Alarm %s has active event. Dismissing...", a->name.c_str());
            a->GetEventDlg()->CloseAsOff();
            m_modified = true;
            if (a->HasEventDlg()) Brask::LogPrintf("Error: event window not closed");
            break;
        case DocumentSettings::Snooze:
            Brask::LogPrintf("Alarm %s has active event. Snoozing...", a->name.c_str());
            a->GetEventDlg()->SnoozeOrDismiss();
            m_modified = true;
            if (a->HasEventDlg()) Brask::LogPrintf("Error: event window not closed");
            break;
        default:
            Brask::LogPrintf("Event \"%s\" is open. Session cannot be ended.", a->name.c_str());
            ShowDisplayingEvent(*a);
            return false;
        }
    }
    // The answers just applied are saved at once, through the same path as any other change.
    if (m_modified) Modify();
    Brask::LogPrintf("Session can be ended.");
    return true;
}

// Only logs when an end of session is cancelled; nothing is undone.
void CAlarmDoc::EndSession(bool ending) {
    Brask::LogInOut scope("CAlarmDoc::EndSession");
    if (!ending) Brask::LogPrintf("CAlarmDoc::EndSession: Canceling an end-session.");
}

#pragma once
// The one open alarm document: the alarms and templates in document order,
// the file they live in, and the event timer that makes them go off.

#include "CAlarm.h"
#include "DocumentUi.h"
#include "EventTimer.h"
#include "LegacyFile.h"

#include <chrono>
#include <functional>
#include <string>
#include <system_error>

class CAlarmDoc {
public:
    // One write of the file: whether it worked and, when not, the system's
    // error (empty when the writer cannot tell) and its description.
    struct WriteResult {
        WriteResult(bool written) : ok(written) {} // a writer that knows no cause
        WriteResult(std::error_code failure, std::string text)
            : ok(false), cause(failure), reason(std::move(text)) {}
        bool ok;
        std::error_code cause;
        std::string reason;
    };
    // The document's writer: the alarm file, whole or not at all, in one
    // attempt. Replaceable in tests.
    using Writer = std::function<WriteResult(const AlarmList& alarms, const std::string& path)>;
    // The writer the document starts with: the alarm file, atomically.
    static WriteResult WriteAlarmFile(const AlarmList& alarms, const std::string& path);
    // What happened to alarms, for the simulator and for tests: "fire", "skip", "delete".
    using Trace = std::function<void(const char* what, const CAlarm& alarm)>;

    // Messages and questions go to the prompter, with the sound of the settings' messageBoxBeep.
    CAlarmDoc(IDocumentUi& ui, Orrin::IPrompter& prompter, IEventTimer& timer, IEventWindowFactory& windows,
              DocumentSettings settings = {}, bool startPaused = false);
    ~CAlarmDoc();
    CAlarmDoc(const CAlarmDoc&) = delete;
    CAlarmDoc& operator=(const CAlarmDoc&) = delete;

    // The settings changed in Options take effect from the next decision on.
    void SetSettings(const DocumentSettings& settings) { m_settings = settings; }
    const DocumentSettings& GetSettings() const { return m_settings; }

    // Collection.
    std::size_t GetCount() const { return m_alarms.size(); }
    CAlarm& GetAlarm(std::size_t index) const { return *m_alarms.at(index); }
    const AlarmList& GetAlarms() const { return m_alarms; }
    void Add(std::unique_ptr<CAlarm> alarm);
    // Several at once: the timer is rearmed and the file saved once for all of them.
    void Add(std::vector<std::unique_ptr<CAlarm>> alarms);
    // Deletes the alarm and sets the caller's pointer to null.
    void DeleteAlarm(CAlarm*& alarm);
    // Alarms read elsewhere (the caller emptied the document first); nothing is marked or restarted.
    void AppendLoaded(AlarmList alarms);
    CAlarm* FindDefaultTemplate() const;
    // Tells the views of a change made outside them (a script's edit).
    void UpdateAllViews(int hint, CAlarm* alarm) { m_ui.UpdateAllViews(*this, hint, alarm); }
    void SetDefaultTemplate(CAlarm& alarm);

    // Files.
    const std::string& GetPathName() const { return m_path; }
    void SetPathName(const std::string& path);
    bool IsModified() const { return m_modified; }
    // True after an older file was converted and before the user chose where
    // the result goes: the path is then only a proposal.
    bool MustAskWhereToSave() const { return m_askWhereToSave; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    void Modify();
    bool OnNewDocument();
    // The framework's open: OnOpenDocument, then the path.
    [[nodiscard]] bool OpenDocument(const std::string& path);
    [[nodiscard]] bool OnOpenDocument(const std::string& path);
    // The last open failed on the file itself (an alarm file it could not
    // open or read as one, an older file that did not parse), not because
    // it is missing: at start-up the program then ends.
    bool OpenFoundDamage() const { return m_openFoundDamage; }
    // Whether the alarms went to path. When they did not, the user is told
    // why and offered Save As; the document then has the path chosen there
    // (and is saved) or stays modified.
    [[nodiscard]] bool OnSaveDocument(const std::string& path);
    void DeleteContents();
    void OnCloseDocument();
    bool CanClose();
    [[nodiscard]] bool SaveModified();
    // With canAsk false the session ends whatever happens (the system ends
    // the program): nobody can answer a question, so none is asked, and the
    // close action Prompt snoozes the open events instead of refusing.
    bool QueryEndSession(bool canAsk = true);
    void EndSession(bool ending);
    const LegacyDocument& GetLegacyDocument() const { return m_legacy; }

    // Event timer.
    void StartDelayer();
    void StopDelayer();
    void RestartDelayer();
    void CheckAlarmsForEvents();
    CAlarm* FindNextAlarm() const;
    void OnAlarmPause();
    void OnAlarmResume();
    bool IsPaused() const { return m_bDelayerPaused; }
    void ComputerSleeping();
    void ComputerRunning();
    // The window closing callback: restarts the timer, as "Delay Done" does.
    void SetDelayDone(std::function<void()> delayDone) { m_delayDone = std::move(delayDone); }

    void SetWriter(Writer writer) { m_write = std::move(writer); }
    void SetRetryWait(std::chrono::milliseconds wait) { m_retryWait = wait; }
    void SetTrace(Trace trace) { m_trace = std::move(trace); }

private:
    // The framework's Save sequence: to the path when its file exists and is writable, else Save As.
    bool DoFileSave();
    [[nodiscard]] bool ConvertLegacyFile(const std::string& path);
    [[nodiscard]] bool DoSave(const std::string& proposed);
    // The session end's work on the open events, by the close action; then the save.
    bool CloseEventsForEndOfSession(DocumentSettings::CloseAction action);
    [[nodiscard]] bool WriteBackup(const std::string& path, std::string& backup);
    static bool IsVerifiedAlarmFile(const std::string& path);
    void Show(int id, const std::string& text, MessageIcon icon = MessageIcon::None);
    void ShowDisplayingEvent(const CAlarm& alarm);
    void ShowUnableToSave(const std::string& path);
    void ReportUnableToSave(const std::string& path, const WriteResult& written, const std::string& backup);
    void FileNew();
    // Starts the timer for target, unless the wait for the same target has just
    // ended without the clock moving on (see CAlarmDocTimer.cpp).
    void Arm(COleDateTime target, const COleDateTime& now);
    void Traced(const char* what, const CAlarm& alarm) const;

    IDocumentUi& m_ui;
    Orrin::IPrompter& m_prompter;
    IEventTimer& m_timer;
    IEventWindowFactory& m_windows;
    DocumentSettings m_settings;
    AlarmList m_alarms;
    std::string m_path;
    bool m_modified = false;
    bool m_openFoundDamage = false;
    bool m_askWhereToSave = false;
    bool m_computerRunning = true;
    bool m_bDelayerPaused;
    LegacyDocument m_legacy;
    Writer m_write;
    // The wait before a failed write is tried again (only a failure that may
    // pass is): short, as the user-interface thread waits with it.
    std::chrono::milliseconds m_retryWait{250};
    // Nobody is there to answer (the session is ending): messages and
    // questions only go to the log.
    bool m_unattended = false;
    Trace m_trace;
    std::function<void()> m_delayDone;
    // The last wait armed: its target and the clock's reading then.
    COleDateTime m_armedTarget = COleDateTime::Null();
    COleDateTime m_armedAt = COleDateTime::Null();
    COleDateTime m_earlyEndLogged = COleDateTime::Null();
    // The user was told the timer cannot be armed; told again only after it worked once.
    bool m_timerFailureShown = false;
};

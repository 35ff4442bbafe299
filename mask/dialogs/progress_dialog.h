// CProgDlg and CProgDlg2: the modal progress dialogs a runner shows while its worker thread does
// long work. Each kind has one program-wide instance (ProgressDialogOf), created on first use on
// the user-interface thread and reused by every run.
//
// The worker talks to the dialog through queued calls (Post...): the refresh message 18000, the
// finished message 18001 and the Cancel command. Each call carries the run number it was sent
// for; the dialog ignores calls of a run other than the one it is showing.
#pragma once

#include "mask/dialogs/progress_state.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kivrano {

class CProgDlg : public QDialog {
    Q_OBJECT
public:
    CProgDlg();

    ProgressKind Kind() const { return kind_; }
    // Dialog initialisation: fills the controls from the instance and the shared fields, hides
    // Cancel when the run is not cancellable, and last sets the shown flag.
    void Initialise();
    // Message 18000: shows the shared fields again (the title is not read again).
    void Refresh();
    // Message 18001: the worker has finished.
    void Finished();
    // The Cancel command (button, Escape, close box, finished message).
    void Cancel();

    QPushButton* CancelButton() const { return cancel_; }

    // Queue a message or the Cancel command for the run with the given number. The Cancel
    // command of a worker ends the dialog also when the operator may not cancel it.
    void PostMessage(std::uint64_t run, int message);
    void PostCancel(std::uint64_t run);

    void reject() override;

protected:
    explicit CProgDlg(ProgressKind kind);

private:
    struct Line {
        QLabel* status = nullptr;
        QLabel* percent = nullptr;
        QProgressBar* bar = nullptr;
    };
    Line MakeLine(int statusId, int percentId, int barId, int top);
    void ShowFields();
    bool CancelAllowed() const;
    ProgressInstance& Instance() const { return ProgressInstanceOf(kind_); }

    ProgressKind kind_;
    QLabel* title_ = nullptr;
    Line first_;
    Line second_;
    QPushButton* cancel_ = nullptr;
};

class CProgDlg2 : public CProgDlg {
    Q_OBJECT
public:
    CProgDlg2();
};

// The program-wide instance of a kind; call on the user-interface thread.
CProgDlg& ProgressDialogOf(ProgressKind kind);
// The instance when it exists already, else nullptr; safe from any thread after creation.
CProgDlg* ExistingProgressDialog(ProgressKind kind);

// "42%": a percentage as the dialogs show it.
QString PercentText(int percent);

}  // namespace kivrano

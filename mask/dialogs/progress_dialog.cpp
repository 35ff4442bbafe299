// The progress dialogs: controls placed as in their templates 18003 and 18004, the refresh and
// finished messages, and the Cancel rule (ignored while a non-cancellable run is pending).
#include "mask/dialogs/progress_dialog.h"

#include "mask/dialogs/dialog_units.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <atomic>

namespace kivrano {

namespace {

std::atomic<CProgDlg*> g_dialogs[2] = {nullptr, nullptr};

QString ControlName(int id)
{
    return QStringLiteral("ctl%1").arg(id);
}

int ClampPercent(int percent)
{
    return std::clamp(percent, 0, 100);
}

}  // namespace

QString PercentText(int percent)
{
    return QStringLiteral("%1%").arg(percent);
}

CProgDlg::CProgDlg() : CProgDlg(ProgressKind::Single)
{
}

CProgDlg::CProgDlg(ProgressKind kind) : kind_(kind)
{
    const bool twoBars = kind == ProgressKind::Double;
    setWindowTitle(QStringLiteral("Fortschritt"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(DialogRect(0, 0, 259, twoBars ? 135 : 87).size());

    title_ = new QLabel(this);
    title_->setObjectName(ControlName(18006));
    title_->setGeometry(DialogRect(7, twoBars ? 9 : 7, 245, 14));
    if (twoBars) {
        second_ = MakeLine(18010, 18011, 18009, 33);
        first_ = MakeLine(18007, 18008, 18005, 73);
    } else {
        first_ = MakeLine(18007, 18008, 18005, 29);
    }
    cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel_->setObjectName(ControlName(2));
    cancel_->setGeometry(DialogRect(104, twoBars ? 114 : 66, 50, 14));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &CProgDlg::Cancel);
}

CProgDlg::Line CProgDlg::MakeLine(int statusId, int percentId, int barId, int top)
{
    Line line;
    line.status = new QLabel(this);
    line.status->setObjectName(ControlName(statusId));
    line.status->setGeometry(DialogRect(7, top, 204, 14));
    line.percent = new QLabel(this);
    line.percent->setObjectName(ControlName(percentId));
    line.percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line.percent->setGeometry(DialogRect(220, top, 32, 14));
    line.bar = new QProgressBar(this);
    line.bar->setObjectName(ControlName(barId));
    line.bar->setRange(0, 100);
    line.bar->setTextVisible(false);
    line.bar->setFocusPolicy(Qt::StrongFocus);
    line.bar->setGeometry(DialogRect(7, top + 15, 245, 14));
    return line;
}

void CProgDlg::ShowFields()
{
    ProgressFields& fields = Progress();
    const int percent = fields.percent.load();
    first_.bar->setValue(ClampPercent(percent));
    first_.status->setText(QString::fromStdString(fields.statusText.Get()));
    first_.percent->setText(PercentText(percent));
    if (second_.bar) {
        const int percent2 = fields.percent2.load();
        second_.bar->setValue(ClampPercent(percent2));
        second_.status->setText(QString::fromStdString(fields.statusText2.Get()));
        second_.percent->setText(PercentText(percent2));
    }
}

void CProgDlg::Initialise()
{
    title_->setText(QString::fromStdString(Instance().title.Get()));
    ShowFields();
    cancel_->setVisible(Instance().cancellable.load());
    Instance().shown.store(true);
}

void CProgDlg::Refresh()
{
    ShowFields();
    if (!Instance().cancellable.load()) {
        cancel_->hide();
        first_.bar->setFocus();
    }
}

void CProgDlg::Finished()
{
    Instance().pending.store(false);
    Progress().running.store(false);
    if (Instance().shown.load())
        Cancel();
}

bool CProgDlg::CancelAllowed() const
{
    return Instance().cancellable.load() || !Instance().pending.load();
}

void CProgDlg::Cancel()
{
    if (!CancelAllowed())
        return;
    Instance().shown.store(false);
    if (isVisible())
        QDialog::done(QDialog::Rejected);
}

// Escape and the close box arrive here.
void CProgDlg::reject()
{
    Cancel();
}

void CProgDlg::PostMessage(std::uint64_t run, int message)
{
    QMetaObject::invokeMethod(
        this,
        [this, run, message] {
            if (run == 0 || Instance().run.load() != run)
                return;
            if (message == kProgressRefresh)
                Refresh();
            else if (message == kProgressFinished)
                Finished();
        },
        Qt::QueuedConnection);
}

void CProgDlg::PostCancel(std::uint64_t run)
{
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            // A worker that gives up ends the dialog even when the operator may not cancel it:
            // nothing is pending any more that could finish it.
            if (run == 0 || Instance().run.load() != run)
                return;
            Instance().shown.store(false);
            if (isVisible())
                QDialog::done(QDialog::Rejected);
        },
        Qt::QueuedConnection);
}

CProgDlg2::CProgDlg2() : CProgDlg(ProgressKind::Double)
{
}

CProgDlg& ProgressDialogOf(ProgressKind kind)
{
    auto& slot = g_dialogs[static_cast<int>(kind)];
    CProgDlg* dialog = slot.load();
    if (!dialog) {
        // Lives as long as the program, as every run reuses it.
        dialog = kind == ProgressKind::Single ? new CProgDlg : new CProgDlg2;
        slot.store(dialog);
    }
    return *dialog;
}

CProgDlg* ExistingProgressDialog(ProgressKind kind)
{
    return g_dialogs[static_cast<int>(kind)].load();
}

}  // namespace kivrano

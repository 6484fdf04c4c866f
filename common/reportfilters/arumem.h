#pragma once

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class TDBLookupComboBox;
class TmunLanguage;
class TSaveCompList;

// The saved parameter sets of a report dialog, carried at its bottom. A set
// is the dialog's values as key=value lines in ARU_MEM of the common
// database, under the dialog's report type: the company's own sets and the
// general ones, each bound to the company's chart or to none. Besides the
// sets the frame gives the dialog's date edits relative dates: a date edit
// (kind 1 of the control list) may hold a keyword such as "KUU_ALGUS",
// which the frame shows as its date today, and whole periods with their
// comparison periods come from a menu; an edit of kind 2 may name a company
// setup parameter and then shows its value.
//
// View mode is the normal state: dates and values are shown, the dialog may
// close. Edit mode shows the keywords and parameter names so that a set
// keeps them when it is saved; the dialog's OK waits until it ends.
class TfrAruParamsMem : public QWidget
{
    Q_OBJECT
public:
    using ChangeCallback = std::function<void(TfrAruParamsMem *frame)>;

    explicit TfrAruParamsMem(QWidget *owner = nullptr);
    ~TfrAruParamsMem() override;

    // Binds the frame to the dialog: the report type, the dialog's control
    // list (not owned) and what runs when the edit mode changes. A second
    // call with the same report type does nothing, so the empty report
    // type never binds. Database errors reach the caller.
    void Setup(const QString &reportType, TSaveCompList *controls, ChangeCallback onEditModeChanged);

    QString ReportType() const { return m_reportType; }
    bool EditMode() const { return m_editMode; }

    // The chosen set's ARU_MEM_ID; 0 when none is chosen.
    int GetSelectedSetId() const;
    void SelectSet(int id);
    // The date edit of the same kind paired with the edit: the other end
    // of its period, or with nextGroup the same end of its comparison
    // period; none when there is no such edit.
    QLineEdit *FindPairedDateEdit(QWidget *edit, bool nextGroup) const;
    // The start and the end edit of the edit's period; false when it has
    // none.
    bool GetPeriodEdits(QWidget *edit, QLineEdit *&start, QLineEdit *&end) const;
    void SetRelativeDate(QLineEdit *edit, int keyword);
    void SetRelativePeriod(QLineEdit *edit, int keyword);
    // Shows every relative date and setup parameter as the mode asks; with
    // parse the edits' texts are read for keywords and parameter names.
    void RefreshDisplayedValues(bool parse);
    // A general set may be changed or deleted only by an administrator;
    // with warn the refusal is shown.
    bool CanModifySet(bool warn);
    void SaveSet(bool asNew);
    void SetEditMode(bool on);
    void FillYearMenu(QMenu *menu, int year);
    // The company setup parameters to choose from, searched from the text:
    // the chosen PARAM_NAME, empty when none was chosen.
    QString ChooseSetupParam(const QString &text);

    // The edit the date popup or the setup-parameter popup was opened for.
    QLineEdit *PopupEdit() const { return m_popupEdit; }
    void SetPopupEdit(QLineEdit *edit) { m_popupEdit = edit; }

    // --- handlers --------------------------------------------------------------
    void FrameResize();
    void dblcAruMemValikDropDown();
    void dblcAruMemValikClick();
    void tbEditClick();
    void tbSaveClick();
    void tbAddClick();
    void tbDeleteClick();
    void popKuupValikPopup();
    void OnMenuPerioodiValik(QAction *item);
    void OnMenuKuupValik(QAction *item);
    void OnMnuAastaKuuClick(QAction *item);
    void OnMenuSetupParamValik();
    void OnKuupEditManualChange(QLineEdit *edit);
    void OnKuupEditExitCheck(QLineEdit *edit);
    void OnKuupEditBtnClick(QObject *sender);
    void OnSetupParamContextPopup(QLineEdit *edit, const QPoint &pos);
    void OnSetupParamEditManualChange(QLineEdit *edit);

    // --- components --------------------------------------------------------------
    QToolBar *ToolBar1 = nullptr;
    QLabel *Label1 = nullptr;
    TDBLookupComboBox *dblcAruMemValik = nullptr;
    QToolButton *tbEdit = nullptr;
    QToolButton *tbSave = nullptr;
    QToolButton *tbAdd = nullptr;
    QToolButton *tbDelete = nullptr;
    QMenu *popKuupValik = nullptr;
    QMenu *mnuPerioodiValik = nullptr; // "Perioodi valik"
    QMenu *mnuJooksev = nullptr; // "Jooksev"
    QMenu *mnuEelmine = nullptr; // "Eelmine"
    QMenu *mnuYleEelmine = nullptr; // "Üle-eelmine", hidden
    std::array<QMenu *, 5> mnuAastad {}; // this year and the four before
    QMenu *mnuKuupValik = nullptr; // "Kuupäeva valik"
    QAction *mnuKalendrist = nullptr; // "Kalendrist..."
    QMenu *popSetupParamValik = nullptr;
    QAction *mnuSetupParamValik = nullptr; // "Seadistusparameetri valik..."
    TmunLanguage *munLanguage1 = nullptr;

    db::Transaction trAruMem;
    db::Query quAruMem;
    // The company's setup parameters, the list of ChooseSetupParam.
    db::Query quSetupParams;

    static QString EditHint(); // "Redigeeri (ettevalmistus salvestamiseks)"
    static QString ViewHint(); // "Vaata (loobu redigeerimisest)"

private:
    void buildMenus();
    void bindEdits();
    QString selectedName() const;
    bool selectedIsGeneral() const;
    bool locateSelected();
    void setEditText(QLineEdit *edit, const QString &text);

    QString m_reportType;
    TSaveCompList *m_controls = nullptr;
    ChangeCallback m_onEditModeChanged;
    bool m_editMode = false;
    QPointer<QLineEdit> m_popupEdit;
};

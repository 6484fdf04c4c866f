#pragma once

// The two dialogs of direct debits: what to do with each bank's contracts
// before a contract run, and the period and output of a claims run.

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class TEditBtn;
class TSaveCompList;
class TdmOtseKorraldused;

namespace db
{
class DataSetModel;
}

// "Otsekorralduslepingute import / kontroll".
class TfmOkLepImpParams : public QDialog
{
    Q_OBJECT
public:
    // The actions of a bank, in the order of its choices.
    enum TAction { acReadFile = 0, acByHand = 1, acNone = 2, acNothing = 3 };

    TfmOkLepImpParams(QWidget *owner, TdmOtseKorraldused &module, const QString &sourceDir);
    ~TfmOkLepImpParams() override;

    // By bank id 1 to 6.
    TAction Action(int bankId) const;
    void SetAction(int bankId, TAction action);
    QString FileName(int bankId) const;
    void SetFileName(int bankId, const QString &name);
    void SetChecked(int bankId, bool checked);
    QString GroupCaption(int bankId) const;

    // True when the file is there in the source directory; otherwise the
    // reason is shown beginning with the bank's caption.
    bool CheckFile(const QString &fileName, const QString &bankCaption);

    void btOkClick();
    void edFileNameHansaBtnClick(int bankId);
    void rgActionHansaClick() { actionChanged(1); }
    void rgActionSebEypClick() { actionChanged(2); }
    void rgActionSampoClick() { actionChanged(3); }
    void rgActionNordeaClick() { actionChanged(4); }
    void rgActionKrediidipankClick() { actionChanged(5); }
    void rgActionLHVClick() { actionChanged(6); }
    void cbHansaLepKontrollitudClick() { checkedChanged(1); }
    // The refresh button reopens the contracts; true lets the action run.
    bool DBNavigator1BeforeAction(int action);
    void PageControl1Change();

    QTabWidget *PageControl1 = nullptr;
    QPushButton *btOk = nullptr;

    enum TNavAction { naInsert, naDelete, naPost, naCancel, naRefresh };

private:
    struct TBankControls {
        QWidget *group = nullptr;
        QLabel *fileLabel = nullptr;
        TEditBtn *fileName = nullptr;
        QRadioButton *actions[4] = {};
        QWidget *tab = nullptr;
        QTableView *grid = nullptr;
        QCheckBox *checked = nullptr;
    };
    void actionChanged(int bankId);
    void checkedChanged(int bankId);
    void navigate(int action);
    TBankControls &bank(int bankId) { return m_banks[bankId - 1]; }
    const TBankControls &bank(int bankId) const { return m_banks[bankId - 1]; }

    TdmOtseKorraldused &m_module;
    QString m_sourceDir;
    TBankControls m_banks[6];
    db::DataSetModel *m_model = nullptr;
};

// "Otsekorralduste eksport".
class TfmOkExpParams : public QDialog
{
    Q_OBJECT
public:
    TfmOkExpParams(QWidget *owner, const QString &sendCaption, int sendMode, const QString &targetDir);
    ~TfmOkExpParams() override;

    bool ReadParams();
    void btOkClick();
    void edKuupABtnClick();
    void rgrValjundClick();

    QDate AlatesKuup, KuniKuup;
    int Tegevus = -1;
    bool Preview = false;

    TEditBtn *edKuupA = nullptr;
    TEditBtn *edKuupL = nullptr;
    QCheckBox *cbPreview = nullptr;
    QRadioButton *rbTegevus[3] = {};
    QLabel *lbSihtkataloog = nullptr;
    QPushButton *btOk = nullptr;

private:
    std::unique_ptr<TSaveCompList> m_settings;
    QString m_tegevus;
};

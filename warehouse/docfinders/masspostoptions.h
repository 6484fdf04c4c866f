#pragma once

// "Masskonteerimise ja arvutuse seaded": what a bulk posting run over found
// documents does. Three choices are remembered under the caller's settings
// section; with an empty section nothing is read or stored.

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TSaveCompList;

class TfmKysiKonteeringArvutus : public QDialog
{
    Q_OBJECT

public:
    TfmKysiKonteeringArvutus(QWidget *owner, const QString &subTitle, const QString &settingsSection);
    ~TfmKysiKonteeringArvutus() override;

    QLabel *lbSubTitle = nullptr;
    QCheckBox *cbKonteeriKonteerimata = nullptr;
    QCheckBox *cbVarasemKonteering = nullptr;
    QCheckBox *cbArvutaYle = nullptr;
    QCheckBox *cbEsimesest = nullptr; // hidden, on unless the caller clears it
    QPushButton *BitBtn1 = nullptr; // OK
    QPushButton *BitBtn2 = nullptr; // cancel

    // A recalculation re-confirms each document, which re-makes its entry
    // anyway: the re-posting choice is forced on while it is chosen.
    void SyncOptions();
    void cbArvutaYleClick();
    // "Tegevus valimata !" without any choice, else stores and closes.
    void BitBtn1Click();

    const QString &SettingsSection() const { return m_section; }

private:
    QString m_section;
    std::unique_ptr<TSaveCompList> m_saveList;
};

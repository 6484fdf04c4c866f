#pragma once

// The transition to the fixed-asset module: the company's existing register,
// a delimited text file with named columns, becomes assets with one
// component each and their opening acquisition acts on the transition day.

#include "common/exchange/textimport.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TdmTolvarMainData;
class TdmPohiVarad;
class TdmOtsija;

// One accepted row of the file, as the acts are made from it.
struct TPvImportRida {
    int reaNr = 0; // the line of the file
    QString pohivaragrupp;
    QString nimetus;
    double soetusMaksumus = 0;
    double amortisatsioonAastas = 0; // percent a year
    QDate soetusaeg;
    QDate muugiaeg;
    double jaakvaartus = 0;
    int allkontoNr = 0;
};

// The import of one file. Reading, checking and creating are apart, so that
// every row is read and checked before anything is written: a file with any
// fault creates nothing, and each fault names its line (and its column
// where a cell is at fault). The acts of all rows are made in one unit of
// work; their entries follow once it is committed.
class TdmPohivaradImp : public QObject
{
    Q_OBJECT
public:
    TdmPohivaradImp(TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, TdmOtsija *otsija = nullptr,
        QObject *owner = nullptr);
    ~TdmPohivaradImp() override;

    static const QString Pealkiri; // "Põhivara import"
    // The columns by their header names.
    static const QString VGrupp, VNimi, VSoetus, VMaar, VSoetusaeg, VJaak, VMuugiaeg, VAllkonto;

    TdmTolvarMainData &dm;
    TdmPohiVarad &pv;
    TdmOtsija *otsija = nullptr;

    // The file and its format: a spreadsheet's text by default (";", a
    // decimal comma, day.month.year, UTF-8 or else the Baltic code page).
    TEHTextFileImp tiImportija;

    // The rows taken, in the order of the file.
    QList<TPvImportRida> Read;
    // The transition day: from the line under a lower header when the file
    // has one, else the caller's.
    QDate UleminekuKuup;
    // Complete rows without a group under a lower header: they are left
    // out, and the user is asked whether to go on without them.
    QString IlmaGrupitaTeade;

    // The transaction kind of the acquisition acts.
    QString TehLiik;

    // Reads the file into Read. Each row's fault goes to errors and the
    // reading goes on; false when the file cannot be read at all or a row
    // failed. A missing column stops the reading with its name.
    bool Loe(QStringList &errors);
    // The groups, their principles and the sub-accounts the rows name.
    bool KontrolliRead(QStringList &errors);
    // Whether the transition day may be used: not before the module's start.
    bool KontrolliKuupaev(QStringList &errors);
    // Creates every row's asset, component and acquisition act in one unit
    // of work: all of them, or on any failure none (errors then say why and
    // at which line). The ids of the acts made.
    QList<int> LooPohivarad(QStringList &errors);
    // Posts the acts made when their transaction kind posts at once; an act
    // whose entry fails stays, and its line says so.
    void Konteeri(const QList<int> &aktid, QStringList &errors);

private:
    bool openWithHeader(int line);
    bool readRow(int reaNr, bool alumine, bool esimene, QStringList &errors);
    void kontrolliRida(const TPvImportRida &r, const QString &konto, QStringList &errors);

    int cGrupp = -1, cNimi = -1, cSoetus = -1, cMaar = -1, cSoetusaeg = -1, cJaak = -1, cMuugiaeg = -1,
        cAllkonto = -1;
    int FIlmaGrupita = 0;
    // Whether each group named exists, and its principle.
    QHash<QString, std::pair<bool, QString>> FGrupid;
    // The asset account of a group when it keeps the assets' sub-accounts
    // (sub-account group 10): their sub-accounts are made there, where the
    // acts' entries post them. Empty otherwise.
    QString grupiKonto(const QString &grupp);
    QHash<QString, QString> FGrupiKontod;
};

/*
 * Builds the monthly TSD declaration as an XML tree and, when a file name is given, writes it to
 * disk. WriteXml sets the head fields, then adds one branch for each annex whose Choose flag is
 * set. Annexes 4 to 7 take single figures from CellValues, guided by the code tables, while annex
 * 1, the second table of annex 7 and Inf1 are written row by row from memory tables. CellValues,
 * the flags and the tables must therefore be filled before WriteXml runs. Failures leave it as
 * exceptions, not as a return value.
 */
#include "common/declarations/tsdaru.h"
#include "platform/rtl/fileerrors.h"

#include "common/dbcore/maindata.h"
#include "common/payments/ibanhelpers.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/xml/xmldom.h"

#include <QDir>
#include <QSaveFile>
#include <QScopeGuard>
#include <functional>

namespace
{

// One cell of an annex: its number and the tail of its element name. They are joined as "c",
// number, "_" and suffix, so { 4000, "ElKulu" } becomes c4000_ElKulu. The order of entries in a
// table is the order of the elements in the file.
struct TCellName {
    int code;
    const char *suffix;
};

// The suffixes are the tax board's element names; they are no function of
// the code (4071 and 4092 both end in "Th"), so each annex keeps its table.
constexpr TCellName Lisa4Cells[] = { { 4000, "ElKulu" }, { 4010, "KiKulu" }, { 4020, "LaKulu" },
    { 4030, "Is" }, { 4040, "Ts" }, { 4050, "Mv" }, { 4060, "SoLaen" }, { 4061, "TuruIntr" },
    { 4062, "LaenIntr" }, { 4070, "AllaTh" }, { 4071, "Th" }, { 4072, "Rh" }, { 4080, "OoTulu" },
    { 4081, "OoTh" }, { 4082, "ORh" }, { 4083, "Op" }, { 4090, "YleTh" }, { 4091, "Rh" }, { 4092, "Th" },
    { 4100, "LoobuRn" }, { 4110, "KoKulu" }, { 4120, "TeKulu" }, { 4130, "MEs" }, { 4140, "EsSumma" },
    { 4150, "EiTm" }, { 4160, "EiSm" }, { 4170, "TmEj" }, { 4180, "Sm" }, { 4181, "SmEs" } };

constexpr TCellName Lisa5Cells[] = { { 5000, "Ki" }, { 5010, "IKiKuu" }, { 5020, "IKiAasta" },
    { 5030, "IIsmv" }, { 5040, "IKasSumma" }, { 5050, "10Prots" }, { 5060, "IMs" }, { 5070, "ITm" },
    { 5080, "ITasTm" }, { 5090, "ITagTm" }, { 5100, "KyKuluKuu" }, { 5110, "KyKuluAasta" },
    { 5120, "KyIsmv" }, { 5130, "KyTm" }, { 5140, "KyTasTm" }, { 5150, "KyTagTm" }, { 5160, "TasTmEj" },
    { 5170, "TagTmEj" }, { 5180, "MaKi" }, { 5190, "TmEj" } };

constexpr TCellName Lisa6Cells[] = { { 6000, "TVahe" }, { 6010, "Trsr" }, { 6011, "ETrsr" }, { 6020, "Intr" },
    { 6030, "Kvara" }, { 6040, "Kkt" }, { 6050, "Pistis" }, { 6060, "Lm" }, { 6070, "PdokVm" },
    { 6080, "KvmMuu" }, { 6090, "Vpk" }, { 6100, "Osk" }, { 6110, "Kahj" }, { 6120, "Laen" },
    { 6130, "KrKah" }, { 6140, "MsVhnd" }, { 6150, "SumKokku" }, { 6160, "Tasutav" }, { 6170, "Tagast" } };

constexpr TCellName Lisa7Cells[] = { { 7010, "VmMaksust" }, { 7020, "OmakapSmEnne2015" },
    { 7030, "OmakapSm" }, { 7040, "OmakapSmKokku" }, { 7050, "OmakapSmKorrig" }, { 7060, "OmakapVm" },
    { 7070, "OmakapValjamaksmata" }, { 7080, "VmYleSmMaksust" }, { 7290, "MvVm" }, { 7300, "MvVmKorrig" },
    { 7310, "MvVmDiv" }, { 7320, "MvVmOmakap" }, { 7330, "MvVmKasutamata" } };

// Applies unless a caller passes its own count; here only c7230_OsalusDiv and c7240_OsalusOmakap
// do, with 0.
constexpr int AmountDecimals = 2;

QString amountText(double value, int decimals = AmountDecimals)
{
    return payments::FloatToXmlStr(value, decimals, false);
}

void addText(TXMLNode &parent, const char *name, const QString &text)
{
    parent.AddChild(QLatin1String(name))->SetText(text);
}

void addAmount(TXMLNode &parent, const char *name, const db::Field &field, int decimals = AmountDecimals)
{
    addText(parent, name, amountText(field.AsFloat(), decimals));
}

// An optional amount is left out only when it is null: a zero that the
// calculation set is a stated zero.
void addAmountIfSet(TXMLNode &parent, const char *name, const db::Field &field, int decimals = AmountDecimals)
{
    if (!field.IsNull()) addAmount(parent, name, field, decimals);
}

// An empty text says nothing either, so it counts as missing like a null.
bool hasText(const db::Field &field)
{
    return !field.IsNull() && !field.AsString().isEmpty();
}

void addTextIfSet(TXMLNode &parent, const char *name, const db::Field &field)
{
    if (hasText(field)) addText(parent, name, field.AsString());
}

// A table's field by name, for reading its current row.
auto fieldsOf(const db::MemTable &table)
{
    // The lambda holds the table by reference, so it must not outlive it. It reads whichever row
    // is current at the moment of the call, which lets one lambda serve a whole forEachRow loop.
    return
        [&table](const char *name) -> const db::Field & { return *table.FieldByName(QLatin1String(name)); };
}

// The review window may still show the table, so its current row is kept.
void forEachRow(db::MemTable &table, const std::function<void()> &row)
{
    if (!table.Active() || table.IsEmpty()) return;
    const int current = table.RecNo();
    table.DisableControls();
    // The guard also runs when the row callback throws, so the controls never stay disabled. It
    // goes back to the old row before enabling them, so that the window does not first redraw on
    // another row.
    const auto restore = qScopeGuard([&] {
        table.setRecNo(current);
        table.EnableControls();
    });
    // The callback gets no argument: it reads the current row and must leave the position alone,
    // since Next goes on from there.
    for (table.First(); !table.Eof(); table.Next())
        row();
}

void addMvt(TXMLNode &list, const db::Field &incomeCode, const db::Field &amount)
{
    IXMLNode mvt = list.AddChild(QStringLiteral("tsd_L1_A_Mvt"));
    // "?" stands for a kind of tax-free income the calculation could not
    // name; the form then takes the amount without a code.
    if (hasText(incomeCode) && incomeCode.AsString() != QLatin1String("?"))
        addText(*mvt, "c1150_TuliKood", incomeCode.AsString());
    addAmount(*mvt, "c1160_Summa", amount);
}

void saveDocument(const TXMLDocument &document, const QString &fileName)
{
    // Parsed back before it is written: the tax board refuses a file that
    // is no XML, and the user would learn it only there.
    const QByteArray bytes = document.CheckedXML();
    // Written whole or not at all, so that a failed write keeps the earlier
    // file rather than leave half a declaration.
    QSaveFile file(fileName);
    // A short write counts as a failure too, hence the size comparison. The steps stop at the
    // first that fails, and without a successful commit QSaveFile does not replace the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EAppError(_(QStringLiteral("Faili '%1' ei saa kirjutada: %2"))
                            .arg(QDir::toNativeSeparators(fileName), rtl::FileErrorText(file)));
}

} // namespace

// Adds one element for a cell, or nothing when CellValues has no entry for the code. Null and
// empty text both count as 0, and a 0 is dropped unless writeZero is set. With writeZero an empty
// entry is written as zero, but an absent one is still left out.
void TdmTsdAru::AddXmlCell(int code, const QString &suffix, int decimals, bool writeZero, TXMLNode &parent)
{
    const auto it = CellValues.find(code);
    if (it == CellValues.end()) return;
    const QVariant &value = it->second;
    const bool empty = value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    const double amount = empty ? 0 : value.toDouble();
    if (amount == 0 && !writeZero) return;
    parent.AddChild(QStringLiteral("c%1_%2").arg(code).arg(suffix))->SetText(amountText(amount, decimals));
}

bool TdmTsdAru::WriteXml(const QString &fileName)
{
    const IXMLDocument document = TXMLDocument::Create();
    document->Options |= doNodeAutoIndent;
    const IXMLNode root
        = document->GetDocBinding(QStringLiteral("tsd_vorm"), [] { return std::make_unique<TXMLNode>(); });

    addText(*root, "regKood", dm.Company.REGNR);
    addText(*root, "c108_Aasta", QString::number(Aasta));
    addText(*root, "c109_Kuu", QString::number(Kuu));
    addText(*root, "laadimisViis", QStringLiteral("P"));
    addText(*root, "vorm", QStringLiteral("TSD"));

    // The lambda is generic because each table is an array of its own length and so a type of its
    // own. It passes writeZero as false, so an annex lists only its non-zero cells.
    const auto addCells = [this](TXMLNode &parent, const auto &cells) {
        for (const TCellName &cell : cells)
            AddXmlCell(cell.code, QLatin1String(cell.suffix), AmountDecimals, false, parent);
    };

    if (ChooseLisa1) {
        IXMLNode persons = root->AddChild(QStringLiteral("tsd_L1_0"))->AddChild(QStringLiteral("aIsikList"));
        const auto field = fieldsOf(tamLisa1);
        // Rows of one person are joined only while they follow each other: codes A, A, B give two
        // persons, the first with two tsd_L1_A_Vm elements, but A, B, A would give three. The
        // table must therefore keep a person's rows together.
        QString previousKood;
        IXMLNode vmList;
        forEachRow(tamLisa1, [&] {
            // Tested before the person is compared, so someone whose rows all lack amounts gets no
            // empty element.
            if (!Lisa1RowHasAmounts()) return;
            const QString kood = field("Kood").AsString();
            // The test of vmList starts the first person even when its code is empty and so equals
            // the initial previousKood.
            if (!vmList || kood != previousKood) {
                previousKood = kood;
                IXMLNode person = persons->AddChild(QStringLiteral("tsd_L1_A_Isik"));
                addText(*person, "c1000_Kood", kood);
                addText(*person, "c1010_Nimi", field("Nimi").AsString());
                vmList = person->AddChild(QStringLiteral("vmList"));
            }
            IXMLNode vm = vmList->AddChild(QStringLiteral("tsd_L1_A_Vm"));
            addText(*vm, "c1020_ValiKood", field("ValiKood").AsString());
            addAmount(*vm, "c1030_Summa", field("Summa"));
            addAmountIfSet(*vm, "c1040_OtMaar", field("OtMaar"));
            addTextIfSet(*vm, "c1050_RiikKood", field("RiikKood"));
            addAmountIfSet(*vm, "c1060_Smvm", field("Smvm"));
            addAmountIfSet(*vm, "c1070_TvpVah", field("TvpVah"));
            addAmountIfSet(*vm, "c1080_KuumVah", field("KuumVah"));
            addAmountIfSet(*vm, "c1090_KuumSuur", field("KuumSuur"));
            addAmountIfSet(*vm, "c1100_Sm", field("Sm"));
            addAmountIfSet(*vm, "c1110_Kp", field("Kp"));
            addAmountIfSet(*vm, "c1120_Tkvm", field("Tkvm"));
            addAmountIfSet(*vm, "c1130_Tk", field("Tk"));
            addAmountIfSet(*vm, "c1140_Ttk", field("Ttk"));
            const db::Field &mvt = field("MvtSumma");
            const db::Field &mvt2 = field("MvtSumma2");
            // The list element is made only when at least one of the two amounts is set. Each
            // amount goes with its own code: MvtSumma with TuliKood, MvtSumma2 with TuliKood2.
            if (!mvt.IsNull() || !mvt2.IsNull()) {
                IXMLNode list = vm->AddChild(QStringLiteral("mvtList"));
                if (!mvt.IsNull()) addMvt(*list, field("TuliKood"), mvt);
                if (!mvt2.IsNull()) addMvt(*list, field("TuliKood2"), mvt2);
            }
            addAmountIfSet(*vm, "c1170_Tm", field("Tm"));
        });
    }
    // A chosen annex gets its element even when all its cells are zero or absent; the flag alone
    // decides.
    if (ChooseLisa4) addCells(*root->AddChild(QStringLiteral("tsd_L4_0")), Lisa4Cells);
    if (ChooseLisa5) addCells(*root->AddChild(QStringLiteral("tsd_L5_0")), Lisa5Cells);
    if (ChooseLisa6) addCells(*root->AddChild(QStringLiteral("tsd_L6_0")), Lisa6Cells);
    if (ChooseLisa7) {
        IXMLNode annex = root->AddChild(QStringLiteral("tsd_L7_0"));
        if (HasLisa7Cells) addCells(*annex, Lisa7Cells);
        // Checked here although forEachRow skips an empty table as well: the list element is added
        // before the loop and would otherwise stay behind without rows.
        if (HasLisa7Tabel2 && tamINF11.Active() && !tamINF11.IsEmpty()) {
            IXMLNode list = annex->AddChild(QStringLiteral("tsd_L7_2List"));
            const auto field = fieldsOf(tamINF11);
            forEachRow(tamINF11, [&] {
                IXMLNode row = list->AddChild(QStringLiteral("tsd_L7_2"));
                addText(*row, "c7201_Regkood", field("Regkood").AsString());
                addText(*row, "c7202_Nimi", field("Nimi").AsString());
                addText(*row, "c7203_RiikKood", field("RiikKood").AsString());
                addText(*row, "c7210_TuliKood", field("TuliKood").AsString());
                addText(*row, "c7220_Kpv", payments::DateToIsoStr(rtl::toDateTime(field("Kpv").AsDate())));
                addAmountIfSet(*row, "c7230_OsalusDiv", field("OsalusDiv"), 0);
                addAmountIfSet(*row, "c7240_OsalusOmakap", field("OsalusOmakap"), 0);
                addAmount(*row, "c7250_Summa", field("Summa"));
                addAmountIfSet(*row, "c7260_VrTasutudTm", field("VrTasutudTm"));
                addAmountIfSet(*row, "c7270_VrMaksustKasum", field("VrMaksustKasum"));
            });
        }
    }
    if (ChooseInf1) {
        IXMLNode list
            = root->AddChild(QStringLiteral("tsd_Inf1_0"))->AddChild(QStringLiteral("tsd_Inf1_1List"));
        const auto field = fieldsOf(tamINF1);
        forEachRow(tamINF1, [&] {
            IXMLNode row = list->AddChild(QStringLiteral("tsd_Inf1_1"));
            addTextIfSet(*row, "c13000_EstRegkood", field("EstRegkood"));
            addTextIfSet(*row, "c13010_ValisRegkood", field("ValisRegkood"));
            addText(*row, "c13020_Nimi", field("Nimi").AsString());
            addTextIfSet(*row, "c13030_RiikKood", field("RiikKood"));
            addTextIfSet(*row, "c13040_ValisAadress", field("ValisAadress"));
            addText(*row, "c13050_VmValiKood", field("VmValiKood").AsString());
            addAmount(*row, "c13060_VmSumma", field("VmSumma"));
            addAmountIfSet(*row, "c13070_VmMaksustSumma", field("VmMaksustSumma"));
        });
    }

    // With an empty name the whole tree is still built, and an exception raised on the way still
    // reaches the caller, but the parse check and the write are left out.
    if (!fileName.isEmpty()) saveDocument(*document, fileName);
    return true;
}

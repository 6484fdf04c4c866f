/*
 * Answers the texts Qt's own widgets ask for from a fixed table of Estonian rows, keyed by Qt's
 * context and source text together. Installing puts a translator on the application. From then on
 * Qt calls its translate with each text it looks up, and that goes through estonianQtText to a
 * hash built from the rows on first use. A pair without a row gives a null string, which sends Qt
 * on to the translators installed earlier and in the end to the source text itself. The hash is
 * shared by the whole program and does not change once built, while the translator belongs to one
 * application object.
 */
#include "platform/ui/estoniantexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include <cstring>

namespace ui
{

namespace
{

// One row of the table below. The members point at string literals, which live as long as the
// program, so nothing here is owned or freed. The order of the members matters, because the rows
// are filled by position.
struct QtText {
    // The class name Qt passes as the translation context. The same source text may stand under
    // several contexts, each with a row of its own: "Cancel" is listed for QPlatformTheme,
    // QDialogButtonBox and QProgressDialog, and a row for one does not answer the others.
    const char *context;
    // Must equal Qt's text to the character, with "&", line breaks, dots and trailing spaces,
    // since the lookup is an exact match. "Save" and "&Save" are therefore two rows, and "Show "
    // keeps its space at the end.
    const char *source;
    // Shown in place of the source. Placeholders such as %1 and %2 have to stay, because Qt puts
    // the values in after the translation: "%1 File" with PDF becomes "PDF-fail". A row whose
    // texts are equal, as "%1 MB", still counts as an answer, so no earlier translator is asked
    // for it.
    const char *estonian;
};

// The texts of Qt's widgets that our windows show, by Qt's context and
// source text. Mnemonics (&) are placed so that one menu or dialog does not
// use a letter twice.
const QtText qtTexts[] = {
    // Standard buttons, as the platform theme and the button box word them.
    { "QPlatformTheme", "OK", "OK" },
    { "QPlatformTheme", "Save", "Salvesta" },
    { "QPlatformTheme", "Save All", "Salvesta kõik" },
    { "QPlatformTheme", "Open", "Ava" },
    { "QPlatformTheme", "&Yes", "&Jah" },
    { "QPlatformTheme", "Yes to &All", "Jah &kõigile" },
    { "QPlatformTheme", "&No", "&Ei" },
    { "QPlatformTheme", "N&o to All", "E&i kõigile" },
    { "QPlatformTheme", "Abort", "Katkesta" },
    { "QPlatformTheme", "Retry", "Proovi uuesti" },
    { "QPlatformTheme", "Ignore", "Ignoreeri" },
    { "QPlatformTheme", "Close", "Sulge" },
    { "QPlatformTheme", "Cancel", "Loobu" },
    { "QPlatformTheme", "Discard", "Hülga" },
    { "QPlatformTheme", "Help", "Abi" },
    { "QPlatformTheme", "Apply", "Rakenda" },
    { "QPlatformTheme", "Reset", "Lähtesta" },
    { "QPlatformTheme", "Restore Defaults", "Taasta vaikeväärtused" },
    { "QGnomeTheme", "&OK", "&OK" },
    { "QGnomeTheme", "&Save", "&Salvesta" },
    { "QGnomeTheme", "&Cancel", "&Loobu" },
    { "QGnomeTheme", "&Close", "&Sulge" },
    { "QGnomeTheme", "Close without Saving", "Sulge salvestamata" },
    { "QDialogButtonBox", "OK", "OK" },
    { "QDialogButtonBox", "&OK", "&OK" },
    { "QDialogButtonBox", "Save", "Salvesta" },
    { "QDialogButtonBox", "&Save", "&Salvesta" },
    { "QDialogButtonBox", "Save All", "Salvesta kõik" },
    { "QDialogButtonBox", "Open", "Ava" },
    { "QDialogButtonBox", "&Yes", "&Jah" },
    { "QDialogButtonBox", "Yes to &All", "Jah &kõigile" },
    { "QDialogButtonBox", "&No", "&Ei" },
    { "QDialogButtonBox", "N&o to All", "E&i kõigile" },
    { "QDialogButtonBox", "Abort", "Katkesta" },
    { "QDialogButtonBox", "Retry", "Proovi uuesti" },
    { "QDialogButtonBox", "Ignore", "Ignoreeri" },
    { "QDialogButtonBox", "Close", "Sulge" },
    { "QDialogButtonBox", "&Close", "&Sulge" },
    { "QDialogButtonBox", "Cancel", "Loobu" },
    { "QDialogButtonBox", "&Cancel", "&Loobu" },
    { "QDialogButtonBox", "Discard", "Hülga" },
    { "QDialogButtonBox", "Don't Save", "Ära salvesta" },
    { "QDialogButtonBox", "Close without Saving", "Sulge salvestamata" },
    { "QDialogButtonBox", "Help", "Abi" },
    { "QDialogButtonBox", "Apply", "Rakenda" },
    { "QDialogButtonBox", "Reset", "Lähtesta" },
    { "QDialogButtonBox", "Restore Defaults", "Taasta vaikeväärtused" },
    { "QMessageBox", "OK", "OK" },
    { "QMessageBox", "Help", "Abi" },
    { "QMessageBox", "Show Details...", "Näita üksikasju..." },
    { "QMessageBox", "Hide Details...", "Peida üksikasjad..." },
    { "QInputDialog", "Enter a value:", "Sisestage väärtus:" },
    { "QProgressDialog", "Cancel", "Loobu" },
    { "QErrorMessage", "&OK", "&OK" },
    { "QErrorMessage", "&Show this message again", "&Näita seda teadet edaspidi" },
    { "QErrorMessage", "Debug Message:", "Silumisteade:" },
    { "QErrorMessage", "Warning:", "Hoiatus:" },
    { "QErrorMessage", "Critical Error:", "Raske viga:" },
    { "QErrorMessage", "Fatal Error:", "Saatuslik viga:" },
    { "QErrorMessage", "Information:", "Teade:" },

    // The file dialog and the file model under it.
    { "QFileDialog", "Look in:", "Otsi kaustast:" },
    { "QFileDialog", "File &name:", "Faili &nimi:" },
    { "QFileDialog", "Files of type:", "Failitüüp:" },
    { "QFileDialog", "Directory:", "Kaust:" },
    { "QFileDialog", "&Open", "&Ava" },
    { "QFileDialog", "&Save", "&Salvesta" },
    { "QFileDialog", "&Choose", "&Vali" },
    { "QFileDialog", "Open", "Ava" },
    { "QFileDialog", "Save As", "Salvesta nimega" },
    { "QFileDialog", "Find Directory", "Vali kaust" },
    { "QFileDialog", "Back", "Tagasi" },
    { "QFileDialog", "Forward", "Edasi" },
    { "QFileDialog", "Go back", "Mine tagasi" },
    { "QFileDialog", "Go forward", "Mine edasi" },
    { "QFileDialog", "Parent Directory", "Ülemine kaust" },
    { "QFileDialog", "Go to the parent directory", "Mine ülemisse kausta" },
    { "QFileDialog", "Create New Folder", "Loo uus kaust" },
    { "QFileDialog", "Create a New Folder", "Loo uus kaust" },
    { "QFileDialog", "New Folder", "Uus kaust" },
    { "QFileDialog", "&New Folder", "&Uus kaust" },
    { "QFileDialog", "List View", "Loend" },
    { "QFileDialog", "Change to list view mode", "Näita loendina" },
    { "QFileDialog", "Detail View", "Üksikasjad" },
    { "QFileDialog", "Change to detail view mode", "Näita üksikasjadega" },
    { "QFileDialog", "Sidebar", "Külgriba" },
    { "QFileDialog", "List of places and bookmarks", "Kohad ja järjehoidjad" },
    { "QFileDialog", "Files", "Failid" },
    { "QFileDialog", "Directories", "Kaustad" },
    { "QFileDialog", "Recent Places", "Viimati kasutatud kohad" },
    { "QFileDialog", "My Computer", "Minu arvuti" },
    { "QFileDialog", "Drive", "Ketas" },
    { "QFileDialog", "File", "Fail" },
    { "QFileDialog", "%1 File", "%1-fail" },
    { "QFileDialog", "File Folder", "Kaust" },
    { "QFileDialog", "Folder", "Kaust" },
    { "QFileDialog", "Alias", "Viide" },
    { "QFileDialog", "Shortcut", "Otsetee" },
    { "QFileDialog", "Unknown", "Tundmatu" },
    { "QFileDialog", "All Files (*)", "Kõik failid (*)" },
    { "QFileDialog", "All files (*)", "Kõik failid (*)" },
    { "QFileDialog", "&Rename", "&Nimeta ümber" },
    { "QFileDialog", "&Delete", "&Kustuta" },
    { "QFileDialog", "Delete", "Kustuta" },
    { "QFileDialog", "Remove", "Eemalda" },
    { "QFileDialog", "Show &hidden files", "Näita &peidetud faile" },
    { "QFileDialog", "Show ", "Näita " },
    { "QFileDialog", "%1 already exists.\nDo you want to replace it?",
        "%1 on juba olemas.\nKas asendada see?" },
    { "QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
        "%1\nFaili ei leitud.\nKontrollige faili nime." },
    { "QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
        "%1\nKausta ei leitud.\nKontrollige kausta nime." },
    { "QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
        "'%1' on kirjutuskaitstud.\nKas kustutada see siiski?" },
    { "QFileDialog", "Are you sure you want to delete '%1'?", "Kas kustutada '%1'?" },
    { "QFileDialog", "Could not delete directory.", "Kausta ei saanud kustutada." },
    // Qt 6 names the kinds of entries in the icon provider.
    { "QAbstractFileIconProvider", "Drive", "Ketas" },
    { "QAbstractFileIconProvider", "File", "Fail" },
    { "QAbstractFileIconProvider", "File Folder", "Kaust" },
    { "QAbstractFileIconProvider", "Folder", "Kaust" },
    { "QAbstractFileIconProvider", "Shortcut", "Otsetee" },
    { "QAbstractFileIconProvider", "Unknown", "Tundmatu" },
    { "QFileSystemModel", "Name", "Nimi" },
    { "QFileSystemModel", "Size", "Suurus" },
    { "QFileSystemModel", "Type", "Tüüp" },
    { "QFileSystemModel", "Kind", "Liik" },
    { "QFileSystemModel", "Date Modified", "Muudetud" },
    { "QFileSystemModel", "My Computer", "Minu arvuti" },
    { "QFileSystemModel", "Computer", "Arvuti" },
    { "QFileSystemModel", "%1 TB", "%1 TB" },
    { "QFileSystemModel", "%1 GB", "%1 GB" },
    { "QFileSystemModel", "%1 MB", "%1 MB" },
    { "QFileSystemModel", "%1 KB", "%1 KB" },
    { "QFileSystemModel", "%1 bytes", "%1 baiti" },
    { "QFileSystemModel", "%1 byte(s)", "%1 baiti" },
    { "QFileSystemModel", "Invalid filename", "Vigane failinimi" },
    { "QFileSystemModel",
        "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no "
        "punctuation marks.",
        "<b>Nime \"%1\" ei saa kasutada.</b><p>Valige lühem nimi või nimi ilma kirjavahemärkideta." },

    // The colour dialog.
    { "QColorDialog", "Select Color", "Vali värv" },
    { "QColorDialog", "&Basic colors", "&Põhivärvid" },
    { "QColorDialog", "&Custom colors", "&Omavärvid" },
    { "QColorDialog", "&Add to Custom Colors", "&Lisa omavärvide hulka" },
    { "QColorDialog", "&Pick Screen Color", "&Võta värv ekraanilt" },
    { "QColorDialog", "Pick Screen Color", "Võta värv ekraanilt" },
    { "QColorDialog", "Hu&e:", "&Toon:" },
    { "QColorDialog", "&Sat:", "&Küllastus:" },
    { "QColorDialog", "&Val:", "&Heledus:" },
    { "QColorDialog", "&Red:", "&Punane:" },
    { "QColorDialog", "&Green:", "&Roheline:" },
    { "QColorDialog", "Bl&ue:", "&Sinine:" },
    { "QColorDialog", "A&lpha channel:", "&Läbipaistmatus:" },
    { "QColorDialog", "&HTML:", "&HTML:" },
    { "QColorDialog", "Cursor at %1, %2\nPress ESC to cancel",
        "Kursor kohal %1, %2\nLoobumiseks vajutage Esc" },
    { "QColorDialog", "Cursor at %1, %2, color: %3\nPress ESC to cancel",
        "Kursor kohal %1, %2, värv: %3\nLoobumiseks vajutage Esc" },

    // Context menus of edits, spin boxes and scroll bars.
    { "QLineEdit", "&Undo", "&Võta tagasi" },
    { "QLineEdit", "&Redo", "&Tee uuesti" },
    { "QLineEdit", "Cu&t", "&Lõika" },
    { "QLineEdit", "&Copy", "&Kopeeri" },
    { "QLineEdit", "&Paste", "Kl&eebi" },
    { "QLineEdit", "Delete", "Kustuta" },
    { "QLineEdit", "Select All", "Vali kõik" },
    { "QWidgetTextControl", "&Undo", "&Võta tagasi" },
    { "QWidgetTextControl", "&Redo", "&Tee uuesti" },
    { "QWidgetTextControl", "Cu&t", "&Lõika" },
    { "QWidgetTextControl", "&Copy", "&Kopeeri" },
    { "QWidgetTextControl", "Copy &Link Location", "Kopeeri l&ingi aadress" },
    { "QWidgetTextControl", "&Paste", "Kl&eebi" },
    { "QWidgetTextControl", "Delete", "Kustuta" },
    { "QWidgetTextControl", "Select All", "Vali kõik" },
    { "QAbstractSpinBox", "&Select All", "&Vali kõik" },
    { "QAbstractSpinBox", "&Step up", "&Suurenda" },
    { "QAbstractSpinBox", "Step &down", "V&ähenda" },
    { "QScrollBar", "Scroll here", "Keri siia" },
    { "QScrollBar", "Left edge", "Vasak serv" },
    { "QScrollBar", "Top", "Algusesse" },
    { "QScrollBar", "Right edge", "Parem serv" },
    { "QScrollBar", "Bottom", "Lõppu" },
    { "QScrollBar", "Page left", "Lehekülg vasakule" },
    { "QScrollBar", "Page up", "Lehekülg üles" },
    { "QScrollBar", "Page right", "Lehekülg paremale" },
    { "QScrollBar", "Page down", "Lehekülg alla" },
    { "QScrollBar", "Scroll left", "Keri vasakule" },
    { "QScrollBar", "Scroll up", "Keri üles" },
    { "QScrollBar", "Scroll right", "Keri paremale" },
    { "QScrollBar", "Scroll down", "Keri alla" },
    { "QTabBar", "Scroll Left", "Keri vasakule" },
    { "QTabBar", "Scroll Right", "Keri paremale" },

    // The window menu and buttons of the MDI windows.
    { "QMdiArea", "(Untitled)", "(Nimeta)" },
    { "QMdiSubWindow", "%1 - [%2]", "%1 - [%2]" },
    { "QMdiSubWindow", "- [%1]", "- [%1]" },
    { "QMdiSubWindow", "Minimize", "Minimeeri" },
    { "QMdiSubWindow", "Maximize", "Maksimeeri" },
    { "QMdiSubWindow", "Restore Down", "Taasta" },
    { "QMdiSubWindow", "Restore", "Taasta" },
    { "QMdiSubWindow", "Close", "Sulge" },
    { "QMdiSubWindow", "Help", "Abi" },
    { "QMdiSubWindow", "Menu", "Menüü" },
    { "QMdiSubWindow", "Shade", "Keri kokku" },
    { "QMdiSubWindow", "Unshade", "Keri lahti" },
    { "QMdiSubWindow", "&Restore", "&Taasta" },
    { "QMdiSubWindow", "&Move", "T&eisalda" },
    { "QMdiSubWindow", "&Size", "S&uurus" },
    { "QMdiSubWindow", "Mi&nimize", "M&inimeeri" },
    { "QMdiSubWindow", "Ma&ximize", "&Maksimeeri" },
    { "QMdiSubWindow", "Stay on &Top", "&Alati pealmine" },
    { "QMdiSubWindow", "&Close", "&Sulge" },
};

// Joins context and source into one hash key. Both the building of the table and the lookup go
// through here, so a change to the form of the key reaches both sides at once.
QString textKey(const char *context, const char *source)
{
    // The control character with code 4 stands in none of the rows, so it marks where the context
    // ends. Joined without it, "QFile" with "DialogOpen" would give the same key as "QFileDialog"
    // with "Open".
    return QString::fromLatin1(context) + QChar(4) + QString::fromUtf8(source);
}

// The rows as a hash, so that a lookup does not walk the whole list; Qt asks for every text it
// translates, also those of contexts that have no row here. The reference returned stays valid
// until the program's statics are destroyed.
const QHash<QString, QString> &textTable()
{
    // Built on the first call and then kept. C++ lets one thread run the initialiser while others
    // wait, and afterwards the table is only read, so lookups need no lock. Filling it inside a
    // lambda allows the table itself to be const.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // QHash::insert replaces the value of a key already present: of two rows with the same
        // context and source the later one would win, without any notice.
        for (const QtText &q : qtTexts)
            t.insert(textKey(q.context, q.source), QString::fromUtf8(q.estonian));
        return t;
    }();
    return table;
}

// Feeds the compiled-in table to Qt through the ordinary translator interface, so no translation
// file has to be found or loaded at run time. It holds no state of its own.
class EstonianTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(
        const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        // Rows do not tell apart texts that differ only in Qt's disambiguation comment; such texts
        // share one translation.
        Q_UNUSED(disambiguation);
        // The number for plural forms is not used either, so each text has a single form: "%1
        // byte(s)" gives "%1 baiti" for every count.
        Q_UNUSED(n);
        // A null string, not an empty one with content set, is what tells Qt that there is no
        // translation here. A string that is empty but not null would be taken as the answer and
        // leave the widget without its text.
        if (!context || !sourceText) return QString();
        return estonianQtText(context, sourceText);
    }

    // The base class judges by the translation data it has loaded, and here there is none, so it
    // would report empty. QCoreApplication::installTranslator does not announce an empty
    // translator with a LanguageChange event, and widgets that already exist would keep their old
    // texts.
    bool isEmpty() const override { return false; }
};

} // namespace

// Stands outside the unnamed namespace because the header offers it to other code too; the
// translator above uses it by that declaration.
QString estonianQtText(const char *context, const char *sourceText)
{
    // value() gives a default-constructed, hence null, QString for a missing key, and translate
    // passes that on unchanged as its sign for no translation. It adds nothing to the shared
    // table.
    return textTable().value(textKey(context, sourceText));
}

// Builds up the order in which Qt asks: the translator installed last comes first. Translators the
// program installed before this call are asked after ours, those it installs later before ours.
void InstallEstonianTexts(QCoreApplication &app)
{
    // The translator lives with its application; a later application (tests
    // make several) gets one of its own.
    static QPointer<QTranslator> installed;
    // Deleting an application deletes its child translator, and the QPointer then turns null by
    // itself. A new application that happens to get the same address is thus not mistaken for the
    // old one, and a stale pointer is never followed. Comparing the parent covers the case where
    // the translator still lives but belongs to another application.
    if (installed && installed->parent() == &app) return;
    // Should the system ever ship Qt's own Estonian, it answers what ours
    // lacks; ours, installed last, is asked first.
    auto *qtOwn = new QTranslator(&app);
    // A failed load is the ordinary case and not an error: the unused object is deleted at once
    // instead of staying with the application until its end.
    if (qtOwn->load(QStringLiteral("qtbase_et"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtOwn);
    else
        delete qtOwn;
    // Remembered so that the next call for the same application returns at the check above;
    // otherwise each dialog built would add another pair of translators to the list.
    installed = new EstonianTranslator(&app);
    app.installTranslator(installed);
}

} // namespace ui

// The XML document runtime under the typed bindings: lookups, the text rule,
// attributes, lists, registrations, stand-ins of missing children, lifetime,
// reading sources in their encodings and writing them back, and the schema
// check.

#include "platform/xml/xmldom.h"
#include "platform/xml/xmlschema.h"
#include "tests/support/hostiletext.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace xmldomtest
{

namespace
{

// A small binding of the kind the typed node types are: a book of lines,
// each line with a date, a count and a code attribute, and a book may hold
// a part that is a book itself.
class TLine : public TXMLNode
{
public:
    QString Get_Date() { return ChildText(QStringLiteral("Date")); }
    void Set_Date(const QString &value) { SetChildText(QStringLiteral("Date"), value); }
    quint32 Get_Count() { return ChildUInt(QStringLiteral("Count")); }
    void Set_Count(quint32 value) { SetChildUInt(QStringLiteral("Count"), value); }
    QString Get_code() { return AttributeText(QStringLiteral("code")); }
    void Set_code(const QString &value) { SetAttributeText(QStringLiteral("code"), value); }
};
using ILine = XMLRef<TLine>;
class TLineList : public TXMLTypedCollection<TLine>
{
};

// Another node type for the same element name, for registering again.
class TNote : public TXMLNode
{
};

class TBook : public TXMLNode
{
public:
    TBook()
    {
        RegisterChildNode<TLine>(QStringLiteral("Line"));
        RegisterChildNode<TLine>(QStringLiteral("Head"));
        RegisterChildNode<TBook>(QStringLiteral("Part"));
        m_lines = CreateCollection<TLineList>(QStringLiteral("Line"));
    }
    XMLRef<TLineList> Get_Line() { return Ref(m_lines); }
    ILine Get_Head() { return ChildNodeAs<TLine>(QStringLiteral("Head")); }
    XMLRef<TBook> Get_Part() { return ChildNodeAs<TBook>(QStringLiteral("Part")); }
    QString Get_Date() { return ChildText(QStringLiteral("Date")); }
    void Set_Date(const QString &value) { SetChildText(QStringLiteral("Date"), value); }
    QString Get_Title() { return ChildText(QStringLiteral("Title")); }
    void Set_Title(const QString &value) { SetChildText(QStringLiteral("Title"), value); }
    QString Get_id() { return AttributeText(QStringLiteral("id")); }

private:
    TLineList *m_lines = nullptr;
};
using IBook = XMLRef<TBook>;

TXMLNodeFactory bookType()
{
    return [] { return std::unique_ptr<TXMLNode>(new TBook); };
}

IBook bindBook(const IXMLDocument &document)
{
    return XMLQuery<TBook>(document->GetDocBinding(QStringLiteral("Book"), bookType()));
}

// A document read from the text, bound as a book; `building` makes it one
// that getters may add to, as a document made here is.
IBook load(const QByteArray &xml, bool building = false)
{
    IXMLDocument document = TXMLDocument::LoadFromXML(xml);
    if (building) document->Options = doNodeAutoCreate;
    return bindBook(document);
}

// The text after the declaration.
std::string body(const IBook &book)
{
    const QByteArray xml = book.document()->SaveToXML();
    return xml.mid(xml.indexOf("?>") + 2).toStdString();
}

QString xmlError(const std::function<void()> &run)
{
    try {
        run();
    } catch (const EXMLError &e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

QString notSingle(const char *name)
{
    return QStringLiteral("Element \"%1\" does not contain a single text node").arg(QLatin1String(name));
}

} // namespace

TEST(XmlDomLookup, QualifiedOrLocalNameInLetterCase)
{
    IBook book = load("<Book xmlns:p=\"urn:p\"><date>lower</date><p:Date>prefixed</p:Date></Book>", true);
    // The local name finds the prefixed child; the lower-case one is another name.
    EXPECT_EQ(book->Get_Date(), QStringLiteral("prefixed"));
    EXPECT_EQ(book->FindNode(QStringLiteral("p:Date"))->Text(), QStringLiteral("prefixed"));
    EXPECT_FALSE(book->HasChildNode(QStringLiteral("DATE")));
    // A child of another case is no match: the getter adds "Title" beside "title".
    book = load("<Book><title>x</title></Book>", true);
    EXPECT_EQ(book->Get_Title(), QString());
    EXPECT_EQ(body(book), std::string("<Book><title>x</title><Title></Title></Book>"));
}

TEST(XmlDomLookup, ChildrenOfANamespacedParentAreInItsNamespace)
{
    // The first "Date" by name is in another namespace; the parent's
    // namespace name matches without regard to case.
    IBook book = load("<p:Book xmlns:p=\"urn:P\" xmlns:q=\"urn:q\" xmlns:r=\"URN:p\">"
                      "<q:Date>other</q:Date><r:Date>own</r:Date></p:Book>",
        true);
    EXPECT_EQ(book->NamespaceURI(), QStringLiteral("urn:P"));
    EXPECT_EQ(book->Prefix(), QStringLiteral("p"));
    EXPECT_EQ(book->LocalName(), QStringLiteral("Book"));
    EXPECT_EQ(book->Get_Date(), QStringLiteral("own"));
    // A new child takes the parent's prefix, and with it its namespace.
    book->Set_Title(QStringLiteral("T"));
    EXPECT_EQ(
        body(book).substr(body(book).find("<r:Date>")), "<r:Date>own</r:Date><p:Title>T</p:Title></p:Book>");
    EXPECT_EQ(book->FindNode(QStringLiteral("Title"))->NamespaceURI(), QStringLiteral("urn:P"));
    // The items of a list are in the parent's namespace too.
    book = load(
        "<p:Book xmlns:p=\"urn:p\" xmlns:q=\"urn:q\"><q:Line code=\"q\"/><p:Line code=\"p\"/></p:Book>");
    ASSERT_EQ(book->Get_Line()->Count(), 1);
    EXPECT_EQ(book->Get_Line()->Get_Item(0)->Get_code(), QStringLiteral("p"));
    // A default namespace holds for the children that carry no prefix.
    book = load("<Book xmlns=\"urn:b\"><Date>d</Date></Book>");
    EXPECT_EQ(book->Get_Date(), QStringLiteral("d"));
}

TEST(XmlDomLookup, MissingChildrenByTheDocumentsOptions)
{
    // Made here: getters add what is missing, empty.
    IXMLDocument made = TXMLDocument::Create();
    IBook book = bindBook(made);
    EXPECT_EQ(book->Get_Date(), QString());
    EXPECT_EQ(book->Get_id(), QString());
    ILine head = book->Get_Head();
    ASSERT_TRUE(head);
    EXPECT_TRUE(head->Exists());
    EXPECT_EQ(body(book), std::string("<Book id=\"\"><Date></Date><Head/></Book>"));

    // Read from a text: reading changes nothing.
    const QByteArray source = "<?xml version=\"1.0\"?><Book><Line code=\"a\"/></Book>";
    book = load(source);
    const QByteArray before = book.document()->SaveToXML();
    EXPECT_EQ(book->Get_Date(), QString());
    EXPECT_EQ(book->Get_id(), QString());
    EXPECT_EQ(book->Get_Line()->Get_Item(0)->Get_Date(), QString());
    EXPECT_EQ(book->Get_Line()->Get_Item(0)->Get_code(), QStringLiteral("a"));
    EXPECT_FALSE(book->Get_Head()->Exists());
    EXPECT_EQ(book->Get_Head()->Get_Date(), QString());
    EXPECT_EQ(book->Get_Part()->Get_Line()->Count(), 0);
    EXPECT_EQ(book->Get_Part()->Get_Part()->Get_Head()->Get_code(), QString());
    EXPECT_EQ(book.document()->SaveToXML(), before);
    EXPECT_EQ(book.document()->OriginalBytes(), source);

    // Without creation a missing name is an error and nothing is added.
    book = load("<Book><Line/></Book>");
    book.document()->Options = 0;
    EXPECT_EQ(xmlError([&] { book->Get_Date(); }), QStringLiteral("Node \"Date\" not found"));
    EXPECT_EQ(xmlError([&] { book->Get_id(); }), QStringLiteral("Node \"id\" not found"));
    EXPECT_EQ(xmlError([&] { book->Get_Head(); }), QStringLiteral("Node \"Head\" not found"));
    EXPECT_EQ(book->Get_Line()->Count(), 1);
    EXPECT_EQ(body(book), std::string("<Book><Line/></Book>"));
}

TEST(XmlDomText, OneTextOrCdataNodeOnly)
{
    IBook book = load("<Book><Date><![CDATA[a<b]]></Date></Book>", true);
    EXPECT_EQ(book->Get_Date(), QStringLiteral("a<b"));
    book->Set_Date(QStringLiteral("c&d"));
    EXPECT_EQ(body(book), std::string("<Book><Date><![CDATA[c&d]]></Date></Book>"));

    // The first of two children of the name is the one read and written.
    book = load("<Book><Date>1</Date><Date>2</Date></Book>", true);
    EXPECT_EQ(book->Get_Date(), QStringLiteral("1"));
    book->Set_Date(QStringLiteral("3"));
    EXPECT_EQ(body(book), std::string("<Book><Date>3</Date><Date>2</Date></Book>"));

    // Anything beside the text fails on reading and on writing, and the
    // element stays as it was.
    const char *const mixed[] = { "<Book><Date><!--c-->x</Date></Book>", "<Book><Date>x<b/></Date></Book>",
        "<Book><Date><?pi?></Date></Book>" };
    for (const char *xml : mixed) {
        SCOPED_TRACE(xml);
        for (bool building : { false, true }) {
            book = load(xml, building);
            const std::string before = body(book);
            EXPECT_EQ(xmlError([&] { book->Get_Date(); }), notSingle("Date"));
            EXPECT_EQ(xmlError([&] { book->Set_Date(QStringLiteral("y")); }), notSingle("Date"));
            EXPECT_EQ(body(book), before);
        }
    }

    // An empty element read from a text reads empty and gets no text node;
    // in a document being built it gets one.
    book = load("<Book><Date/></Book>");
    EXPECT_EQ(book->Get_Date(), QString());
    EXPECT_EQ(book->FindNode(QStringLiteral("Date"))->ChildNodeCount(), 0);
    book = load("<Book><Date/></Book>", true);
    EXPECT_EQ(book->Get_Date(), QString());
    EXPECT_EQ(book->FindNode(QStringLiteral("Date"))->ChildNodeCount(), 1);
}

TEST(XmlDomText, CdataTextThatWouldEndTheSectionReadsBack)
{
    // A text holding the end mark of a CDATA section cannot stay one
    // section; it must still be one text when read again.
    IBook book = load("<Book><Date><![CDATA[x]]></Date></Book>", true);
    const QString text = QStringLiteral("a]]>b");
    book->Set_Date(text);
    EXPECT_EQ(book->Get_Date(), text);
    IBook again = load(book.document()->SaveToXML());
    EXPECT_EQ(again->Get_Date(), text);
}

TEST(XmlDomText, UnsignedNumbers)
{
    IBook book = load("<Book><Line><Count>3</Count></Line><Line><Count/></Line><Line><Count>x</Count></Line>"
                      "<Line><Count>4294967296</Count></Line><Line/></Book>",
        true);
    auto lines = book->Get_Line();
    EXPECT_EQ(lines->Get_Item(0)->Get_Count(), 3u);
    const QString fromNull = QStringLiteral("Could not convert variant of type (Null) into type (LongWord)");
    const QString fromText
        = QStringLiteral("Could not convert variant of type (String) into type (LongWord)");
    EXPECT_EQ(xmlError([&] { lines->Get_Item(1)->Get_Count(); }), fromNull);
    EXPECT_EQ(xmlError([&] { lines->Get_Item(2)->Get_Count(); }), fromText);
    EXPECT_EQ(xmlError([&] { lines->Get_Item(3)->Get_Count(); }), fromText);
    // Missing: added empty first, then the same failure.
    EXPECT_EQ(xmlError([&] { lines->Get_Item(4)->Get_Count(); }), fromNull);
    EXPECT_TRUE(lines->Get_Item(4)->HasChildNode(QStringLiteral("Count")));
    lines->Get_Item(4)->Set_Count(4294967295u);
    EXPECT_EQ(lines->Get_Item(4)->Get_Count(), 4294967295u);
    EXPECT_NE(body(book).find("<Line><Count>4294967295</Count></Line>"), std::string::npos);
}

TEST(XmlDomAttributes, SetEmptyKeepsTheAttributeAndReadingCreatesNothing)
{
    IBook book = load("<Book><Line code=\"a\"/></Book>", true);
    ILine line = book->Get_Line()->Get_Item(0);
    EXPECT_EQ(line->AttributeValue(QStringLiteral("other")), QString());
    EXPECT_FALSE(line->HasAttribute(QStringLiteral("other")));
    line->Set_code(QString());
    EXPECT_TRUE(line->HasAttribute(QStringLiteral("code")));
    line->SetAttribute(QStringLiteral("n"), QStringLiteral("<\"&'>"));
    EXPECT_EQ(line->AttributeNames(), QStringList({ QStringLiteral("code"), QStringLiteral("n") }));
    IBook again = load(book.document()->SaveToXML());
    EXPECT_EQ(again->Get_Line()->Get_Item(0)->AttributeValue(QStringLiteral("n")), QStringLiteral("<\"&'>"));
    EXPECT_EQ(again->Get_Line()->Get_Item(0)->Get_code(), QString());
}

TEST(XmlDomLists, AddAndInsertPositionsCountEveryChildNode)
{
    // Children: Head, a text, Line, Tail - four nodes, one item.
    IBook book = load("<Book><Head/>t<Line code=\"1\"/><Tail/></Book>", true);
    auto lines = book->Get_Line();
    ASSERT_EQ(lines->Count(), 1);
    lines->Insert(0)->Set_code(QStringLiteral("first"));
    lines->Add()->Set_code(QStringLiteral("last"));
    lines->Insert(-1)->Set_code(QStringLiteral("minus"));
    lines->Insert(book->ChildNodeCount())->Set_code(QStringLiteral("count"));
    lines->Insert(3)->Set_code(QStringLiteral("three"));
    EXPECT_EQ(body(book),
        std::string("<Book><Line code=\"first\"/><Head/>t<Line code=\"three\"/><Line code=\"1\"/><Tail/>"
                    "<Line code=\"last\"/><Line code=\"minus\"/><Line code=\"count\"/></Book>"));
    const QStringList order = { "first", "three", "1", "last", "minus", "count" };
    ASSERT_EQ(lines->Count(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(lines->Get_Item(i)->Get_code(), order[i]);

    const std::string before = body(book);
    for (int bad : { -2, book->ChildNodeCount() + 1 })
        EXPECT_EQ(
            xmlError([&] { lines->Insert(bad); }), QStringLiteral("List index out of bounds (%1)").arg(bad));
    for (int bad : { -1, int(order.size()) })
        EXPECT_EQ(xmlError([&] { lines->Get_Item(bad); }),
            QStringLiteral("List index out of bounds (%1)").arg(bad));
    EXPECT_EQ(body(book), before);
}

TEST(XmlDomLists, CountCreatesNothingAndRemovalsTakeOnlyItems)
{
    IBook book = load("<Book><Line code=\"a\"/><Head/><Line code=\"b\"/><Line code=\"c\"/></Book>", true);
    auto lines = book->Get_Line();
    EXPECT_EQ(book->Get_Part()->Get_Line()->Count(), 0);
    EXPECT_EQ(body(book),
        std::string("<Book><Line code=\"a\"/><Head/><Line code=\"b\"/><Line code=\"c\"/>"
                    "<Part/></Book>"));

    EXPECT_EQ(xmlError([&] { lines->Delete(3); }), QStringLiteral("List index out of bounds (3)"));
    lines->Delete(1);
    EXPECT_EQ(lines->Count(), 2);
    ILine c = lines->Get_Item(1);
    EXPECT_EQ(lines->Remove(c), 1);
    // A child that is no item leaves the parent too, and counts as none.
    EXPECT_EQ(lines->Remove(book->FindNode(QStringLiteral("Head"))), -1);
    EXPECT_EQ(body(book), std::string("<Book><Line code=\"a\"/><Part/></Book>"));
    // A removed node's reference stays safe: it reads nothing and refuses writes.
    EXPECT_FALSE(c->Exists());
    EXPECT_EQ(c->Get_code(), QString());
    EXPECT_EQ(c->NodeName(), QStringLiteral("Line"));
    EXPECT_EQ(xmlError([&] { c->Set_code(QStringLiteral("x")); }),
        QStringLiteral("The XML node \"Line\" was removed from its document"));
    EXPECT_EQ(xmlError([&] { c->AddChild(QStringLiteral("Date")); }),
        QStringLiteral("The XML node \"Line\" was removed from its document"));

    book->Set_Title(QStringLiteral("kept"));
    lines->Add();
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
    EXPECT_EQ(body(book), std::string("<Book><Part/><Title>kept</Title></Book>"));
}

TEST(XmlDomRegistration, RegisteringAgainBindsTheChildrenAgain)
{
    IBook book = load("<Book><Head><Date>h</Date></Head><Line/><Line/></Book>", true);
    ILine head = book->Get_Head();
    ASSERT_TRUE(head);
    book->RegisterChildNode<TNote>(QStringLiteral("Head"));
    EXPECT_FALSE(book->Get_Head());
    EXPECT_TRUE(XMLQuery<TNote>(book->FindNode(QStringLiteral("Head"))));
    // The old view still stands for its element.
    EXPECT_EQ(head->Get_Date(), QStringLiteral("h"));

    // Items are of the item's node type: registered as another type, the
    // lines are no longer items.
    book->RegisterChildNode<TNote>(QStringLiteral("Line"));
    EXPECT_EQ(book->Get_Line()->Count(), 0);
    book->RegisterChildNode<TLine>(QStringLiteral("Line"));
    EXPECT_EQ(book->Get_Line()->Count(), 2);
}

TEST(XmlDomRegistration, AnOldViewOfARemovedElementReachesNothing)
{
    // A view from before a registration must not reach an element that a
    // list has removed since.
    IBook book = load("<Book><Line><Date>1</Date></Line></Book>", true);
    ILine old = book->Get_Line()->Get_Item(0);
    book->RegisterChildNode<TLine>(QStringLiteral("Line"));
    book->Get_Line()->Delete(0);
    EXPECT_FALSE(old->Exists());
    EXPECT_EQ(old->Get_Date(), QString());

    // The same after the root is bound again.
    book = load("<Book><Line><Date>1</Date></Line></Book>", true);
    old = book->Get_Line()->Get_Item(0);
    book = bindBook(book.document());
    book->Get_Line()->Clear();
    EXPECT_FALSE(old->Exists());
}

TEST(XmlDomStandIns, AWriteThroughAMissingChildPutsItsElementsInPlace)
{
    IBook book = load("<Book><Line/><Tail/></Book>");
    XMLRef<TBook> part = book->Get_Part();
    ILine head = part->Get_Head();
    EXPECT_FALSE(part->Exists());
    EXPECT_EQ(part->NodeName(), QStringLiteral("Part"));
    EXPECT_TRUE(head->ParentNode() == part);
    // The same missing child is the same stand-in.
    EXPECT_TRUE(book->Get_Part() == part);
    EXPECT_EQ(body(book), std::string("<Book><Line/><Tail/></Book>"));

    head->Set_Date(QStringLiteral("d"));
    EXPECT_EQ(body(book), std::string("<Book><Line/><Tail/><Part><Head><Date>d</Date></Head></Part></Book>"));
    EXPECT_TRUE(part->Exists());
    EXPECT_TRUE(book->Get_Part() == part);
    EXPECT_TRUE(book->Get_Part()->Get_Head() == head);

    // A list under a stand-in adds its item under the new parent element.
    book->Get_Part()->Get_Part()->Get_Line()->Add()->Set_code(QStringLiteral("x"));
    EXPECT_EQ(body(book),
        std::string("<Book><Line/><Tail/><Part><Head><Date>d</Date></Head>"
                    "<Part><Line code=\"x\"/></Part></Part></Book>"));

    // An element of the name made meanwhile is the one the stand-in takes.
    book = load("<Book/>");
    head = book->Get_Head();
    book->AddChild(QStringLiteral("Head"));
    head->Set_code(QStringLiteral("c"));
    EXPECT_EQ(body(book), std::string("<Book><Head code=\"c\"/></Book>"));
}

TEST(XmlDomLifetime, AReferenceKeepsTheDocument)
{
    std::weak_ptr<TXMLDocument> watched;
    ILine line;
    {
        IXMLDocument document = TXMLDocument::Create();
        watched = document;
        IBook book = bindBook(document);
        line = book->Get_Line()->Add();
    }
    ASSERT_FALSE(watched.expired());
    line->Set_Date(QStringLiteral("still here"));
    EXPECT_EQ(line->ParentNode()->NodeName(), QStringLiteral("Book"));
    EXPECT_TRUE(line.document()->SaveToXML().contains("<Date>still here</Date>"));
    // A list reference keeps it too.
    XMLRef<TLineList> list = XMLQuery<TBook>(line->ParentNode())->Get_Line();
    line = nullptr;
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(list->Count(), 1);
    list = nullptr;
    EXPECT_TRUE(watched.expired());
    // A null reference raises rather than crash.
    EXPECT_EQ(xmlError([&] { line->Get_Date(); }), QStringLiteral("Access to a missing XML node"));
}

TEST(XmlDomLoad, BrokenTextGivesTheReasonTheLineAndTheTextThere)
{
    const QString message = xmlError([] { TXMLDocument::LoadFromXML("<Book>\n<Line>\n</Book> and after"); });
    const QStringList parts = message.split(QStringLiteral("\r\n"));
    ASSERT_EQ(parts.size(), 3) << message.toStdString();
    EXPECT_FALSE(parts[0].isEmpty());
    EXPECT_EQ(parts[1], QStringLiteral("Line: 3"));
    EXPECT_TRUE(
        parts[2].startsWith(QStringLiteral("</Book>")) || parts[2].startsWith(QStringLiteral("Book>")))
        << parts[2].toStdString();
    EXPECT_LE(parts[2].size(), 40);
    for (const QByteArray &empty : { QByteArray(), QByteArray("   ") })
        EXPECT_NE(xmlError([&] { TXMLDocument::LoadFromXML(empty); }), QStringLiteral("no error"));
    EXPECT_TRUE(xmlError([] {
        TXMLDocument::LoadFromFile(QStringLiteral("/no/such/file.xml"));
    }).contains(QStringLiteral("/no/such/file.xml")));
    // What is no file is refused before it is read: a device has no end,
    // and a pipe would wait for a writer.
    testsupport::TempDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.xml"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &name : { QStringLiteral("/dev/zero"), pipe, dir.path() })
        EXPECT_EQ(xmlError([&] { TXMLDocument::LoadFromFile(name); }),
            QStringLiteral("Cannot open the file \"%1\": it is no regular file").arg(name));
}

TEST(XmlDomLoad, Utf8IsCheckedByteByByte)
{
    const struct {
        const char *name;
        QByteArray xml;
        int line;
    } broken[] = {
        { "broken sequence", QByteArray("<Book>\n<Date>a\xC3(b</Date></Book>"), 2 },
        { "overlong slash", QByteArray("<Book><Date>\xC0\xAF</Date></Book>"), 1 },
        { "overlong three bytes", QByteArray("<Book>\n\n<Date>\xE0\x80\xAF</Date></Book>"), 3 },
        { "surrogate", QByteArray("<Book><Date>\xED\xA0\x80</Date></Book>"), 1 },
        { "past U+10FFFF", QByteArray("<Book><Date>\xF4\x90\x80\x80</Date></Book>"), 1 },
        { "lone continuation", QByteArray("<Book><Date>\x80</Date></Book>"), 1 },
        { "cut at the end", QByteArray("<Book/>\n\xE2\x82"), 2 },
        { "declared UTF-8", QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><Book>\xFF</Book>"), 1 },
    };
    for (const auto &c : broken) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xmlError([&] { TXMLDocument::LoadFromXML(c.xml); }),
            QStringLiteral("Invalid UTF-8 text in line %1").arg(c.line));
    }
    // Every length of a well-formed sequence passes, with or without a mark.
    const QString text = QStringLiteral("Õun ž € 😀");
    for (const QByteArray &mark : { QByteArray(), QByteArray("\xEF\xBB\xBF") }) {
        IBook book = load(mark + "<Book><Date>" + text.toUtf8() + "</Date></Book>");
        EXPECT_EQ(book->Get_Date(), text);
    }
}

TEST(XmlDomLoad, OtherEncodingsAreReadAndWrittenAsUtf8)
{
    const QString text = QStringLiteral("Õun ja šokolaad");
    // UTF-16 with its byte order mark.
    const QString utf16
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Book><Date>%1</Date></Book>").arg(text);
    QByteArray wide("\xFF\xFE", 2);
    for (QChar c : utf16) {
        wide += char(c.unicode() & 0xFF);
        wide += char(c.unicode() >> 8);
    }
    IBook book = load(wide);
    EXPECT_EQ(book->Get_Date(), text);
    EXPECT_EQ(book.document()->SaveToXML(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Book><Date>" + text.toUtf8() + "</Date></Book>");

    // Latin-1 declared: its bytes are letters, the declaration is written anew.
    book = load("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Book><Date>\xD5un</Date></Book>");
    EXPECT_EQ(book->Get_Date(), QStringLiteral("Õun"));
    EXPECT_EQ(book.document()->SaveToXML().toStdString(),
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Book><Date>\xC3\x95un</Date></Book>"));
    IBook again = load(book.document()->SaveToXML());
    EXPECT_EQ(again->Get_Date(), QStringLiteral("Õun"));
    // Every spelling of it is read as Latin-1, or refused: never taken for
    // UTF-8 unchecked.
    for (const char *name : { "iso-8859-1", "latin1", "LATIN1", "latin-1", "ISO_8859-1", "l1" }) {
        SCOPED_TRACE(name);
        const QByteArray xml
            = QByteArray("<?xml version=\"1.0\" encoding='") + name + "'?><Book><Date>\xD5un</Date></Book>";
        const QString error = xmlError([&] { EXPECT_EQ(load(xml)->Get_Date(), QStringLiteral("Õun")); });
        if (error != QStringLiteral("no error")) {
            EXPECT_EQ(error,
                QStringLiteral("The XML encoding \"%1\" is not supported")
                    .arg(QString::fromLatin1(name).toLower()));
        }
    }

    for (const char *name : { "windows-1257", "EBCDIC-US", "UTF-7" })
        EXPECT_EQ(xmlError([&] {
            TXMLDocument::LoadFromXML(QByteArray("<?xml version=\"1.0\" encoding=\"") + name + "\"?><Book/>");
        }),
            QStringLiteral("The XML encoding \"%1\" is not supported")
                .arg(QString::fromLatin1(name).toLower()));
}

TEST(XmlDomSave, DeclarationAndIndentation)
{
    IXMLDocument document = TXMLDocument::Create();
    IBook book = bindBook(document);
    book->Get_Line()->Add()->Set_Date(QStringLiteral("1"));
    EXPECT_EQ(document->SaveToXML().toStdString(),
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Book><Line><Date>1</Date></Line></Book>"));
    document->Options |= doNodeAutoIndent;
    const QByteArray indented = document->SaveToXML();
    EXPECT_EQ(indented.toStdString(),
        std::string(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Book>\r\n  <Line>\r\n    <Date>1</Date>\r\n"
            "  </Line>\r\n</Book>\r\n"));
    EXPECT_EQ(indented.count('\n'), indented.count("\r\n"));

    // A declaration that came in keeps its other parts.
    book = load("<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?><Book/>");
    EXPECT_EQ(book.document()->SaveToXML().toStdString(),
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Book/>"));
}

TEST(XmlDomSave, TextsComeBackAsTheyWere)
{
    // Line breaks, tabs and XML's specials in texts and attributes survive a
    // write and a read, indented or not.
    const QString texts[] = { QStringLiteral("a\r\nb"), QStringLiteral("a\rb"), QStringLiteral("\tx\n"),
        QStringLiteral("<&>\"'"), QStringLiteral("  blanks  ") };
    for (bool indent : { false, true }) {
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString());
            IXMLDocument document = TXMLDocument::Create();
            if (indent) document->Options |= doNodeAutoIndent;
            IBook book = bindBook(document);
            ILine line = book->Get_Line()->Add();
            line->Set_Date(text);
            line->Set_code(text);
            IBook again = load(document->SaveToXML());
            EXPECT_EQ(again->Get_Line()->Get_Item(0)->Get_Date(), text);
            EXPECT_EQ(again->Get_Line()->Get_Item(0)->Get_code(), text);
        }
    }
}

TEST(XmlDomSave, ACharacterXmlForbidsIsRefusedWithItsFieldNamed)
{
    // Written, these became "&#1;" (no reader takes it), stood as they were
    // (U+FFFE), were cut off (a NUL) or turned into "?" (half a pair).
    const struct {
        QString character;
        const char *code;
    } forbidden[] = {
        { QString(QChar(u'\0')), "U+0000" },
        { QStringLiteral("\u0001"), "U+0001" },
        { QStringLiteral("\u0008"), "U+0008" },
        { QStringLiteral("\u000B"), "U+000B" },
        { QStringLiteral("\u000C"), "U+000C" },
        { QStringLiteral("\u001F"), "U+001F" },
        { QString(QChar(0xFFFE)), "U+FFFE" },
        { QString(QChar(0xFFFF)), "U+FFFF" },
        { QString(QChar(0xD800)), "U+D800" },
        { QString(QChar(0xDFFF)), "U+DFFF" },
        // A pair the wrong way round is two halves.
        { QString(QChar(0xDC00)) + QChar(0xD800), "U+DC00" },
    };
    for (const auto &c : forbidden) {
        SCOPED_TRACE(c.code);
        const QString text = QStringLiteral("abc") + c.character + QStringLiteral("def");
        const QString code = QLatin1String(c.code);
        IBook book = load("<Book/>");
        EXPECT_EQ(xmlError([&] { book->Get_Part()->Get_Head()->Set_Date(text); }),
            QStringLiteral("Välja \"Date\" tekstis on märk, mida XML ei luba (%1).").arg(code));
        EXPECT_EQ(xmlError([&] { book->Get_Head()->Set_code(text); }),
            QStringLiteral("Välja \"code\" tekstis on märk, mida XML ei luba (%1).").arg(code));
        EXPECT_EQ(xmlError([&] { book->SetAttribute(QStringLiteral("id"), text); }),
            QStringLiteral("Välja \"id\" tekstis on märk, mida XML ei luba (%1).").arg(code));
        EXPECT_EQ(xmlError([&] { book->SetText(text); }),
            QStringLiteral("Välja \"Book\" tekstis on märk, mida XML ei luba (%1).").arg(code));
        // Nothing was added on the way.
        EXPECT_EQ(body(book), "<Book/>");
    }

    // What XML allows is kept to the character, also what lies next to a
    // forbidden one.
    const QString allowed = QStringLiteral("\t\n\r \u007F\u0085\u00A0\uD7FF\uE000\uFFFD")
        + QString::fromUcs4(U"\U00010000\U0001F600\U0010FFFF");
    IXMLDocument document = TXMLDocument::Create();
    IBook book = bindBook(document);
    ILine line = book->Get_Line()->Add();
    line->Set_Date(allowed);
    line->Set_code(allowed);
    const QByteArray bytes = document->CheckedXML();
    EXPECT_TRUE(CheckXmlWellFormed(bytes).valid());
    IBook again = load(bytes);
    EXPECT_EQ(again->Get_Line()->Get_Item(0)->Get_Date(), allowed);
    EXPECT_EQ(again->Get_Line()->Get_Item(0)->Get_code(), allowed);
    EXPECT_EQ(XmlForbiddenCharacter(allowed), -1);
}

TEST(XmlDomSave, AFileIsWrittenOnlyWhenItsBytesParseAndMeetTheSchema)
{
    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("book.xml"));
    testsupport::writeAll(file, "earlier");
    const QString schema = dir.filePath(QStringLiteral("book.xsd"));
    testsupport::writeAll(schema,
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Book\"><xs:complexType>"
        "<xs:sequence><xs:element name=\"Date\" type=\"xs:date\"/></xs:sequence></xs:complexType>"
        "</xs:element></xs:schema>");

    // A text that came in as a reference the setters never let in: the
    // reader of the tree takes it, the bytes written are no XML.
    IBook read = load("<Book><Date>a&#1;b</Date></Book>");
    const QString notXml = xmlError([&] { read.document()->SaveToFile(file); });
    EXPECT_TRUE(
        notXml.startsWith(QStringLiteral("Koostatud fail ei ole korrektne XML, faili ei salvestatud:\n")))
        << notXml.toStdString();
    EXPECT_EQ(testsupport::readAll(file), "earlier");

    IBook book = load("<Book/>", true);
    book->Set_Date(QStringLiteral("31.12.2026"));
    const QString invalid = xmlError([&] { book.document()->SaveToFile(file, schema); });
    EXPECT_TRUE(
        invalid.startsWith(QStringLiteral("Koostatud fail ei vasta skeemile '%1', faili ei salvestatud:\n"
                                          "/Book/Date: ")
                               .arg(schema)))
        << invalid.toStdString();
    EXPECT_EQ(testsupport::readAll(file), "earlier");
    EXPECT_EQ(xmlError([&] { book.document()->SaveToFile(file, dir.filePath(QStringLiteral("none.xsd"))); }),
        QStringLiteral("Skeemi faili '%1' ei saa lugeda, faili ei salvestatud")
            .arg(dir.filePath(QStringLiteral("none.xsd"))));

    // Without a schema the same document is a file, and with a date the
    // schema takes, so it is there too.
    book.document()->SaveToFile(file);
    EXPECT_EQ(testsupport::readAll(file), book.document()->SaveToXML());
    book->Set_Date(QStringLiteral("2026-12-31"));
    book.document()->SaveToFile(file, schema);
    EXPECT_EQ(testsupport::readAll(file), book.document()->SaveToXML());

    const QString missingFolder = dir.filePath(QStringLiteral("puudub/book.xml"));
    EXPECT_EQ(xmlError([&] { book.document()->SaveToFile(missingFolder); }).left(40),
        QStringLiteral("Faili '%1' ei saa kirjutada: ").arg(missingFolder).left(40));
    EXPECT_FALSE(QFile::exists(missingFolder));
}

TEST(XmlDomSave, RandomTextsAreRefusedWhereSetOrComeBackFromAFileThatParses)
{
    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("book.xml"));
    int written = 0, refused = 0;
    for (unsigned seed = 1; seed <= 500; ++seed) {
        SCOPED_TRACE(seed);
        testsupport::HostileTexts random(seed);
        const QString date = random.text(), code = random.text(), title = random.text(40);
        IXMLDocument document = TXMLDocument::Create();
        if (random.chance(50)) document->Options |= doNodeAutoIndent;
        IBook book = bindBook(document);
        const bool wrote = testsupport::expectRefusedOrXml(
            [&] {
                ILine line = book->Get_Line()->Add();
                line->Set_Date(date);
                line->Set_code(code);
                book->Set_Title(title);
                document->SaveToFile(file);
            },
            file);
        const bool allowed = XmlForbiddenCharacter(date + code + title) < 0;
        EXPECT_EQ(wrote, allowed);
        (wrote ? written : refused) += 1;
        if (!wrote || HasFailure()) continue;
        IBook again = load(testsupport::readAll(file));
        ILine line = again->Get_Line()->Get_Item(0);
        // A text of blanks alone is dropped on reading, as in every file.
        const auto asRead = [](const QString &text) {
            for (QChar c : text)
                if (c != u' ' && c != u'\t' && c != u'\n') return text;
            return QString();
        };
        EXPECT_EQ(line->Get_Date(), asRead(date));
        EXPECT_EQ(line->Get_code(), code);
        EXPECT_EQ(again->Get_Title(), asRead(title));
        if (HasFailure()) break;
    }
    if (!HasFailure()) {
        EXPECT_GT(written, 100);
        EXPECT_GT(refused, 100);
    }
}

TEST(XmlDomLoad, NoExternalEntityOrDtdIsRead)
{
    testsupport::TempDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    testsupport::writeAll(secret, "SECRET");
    const QByteArray url = "file://" + secret.toUtf8();
    IBook book = load("<?xml version=\"1.0\"?><!DOCTYPE Book [<!ENTITY e SYSTEM \"" + url
        + "\">]><Book><Date>&e;</Date></Book>");
    EXPECT_FALSE(book->Get_Date().contains(QStringLiteral("SECRET")));
    EXPECT_FALSE(book.document()->SaveToXML().contains("SECRET"));
    book = load("<!DOCTYPE Book SYSTEM \"" + url + "\"><Book><Date>d</Date></Book>");
    EXPECT_EQ(book->Get_Date(), QStringLiteral("d"));
    // Nor does the schema check read it: read, the text would pass; not
    // read, the document is not accepted.
    const QString schema = dir.filePath(QStringLiteral("book.xsd"));
    testsupport::writeAll(schema,
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Book\"><xs:simpleType>"
        "<xs:restriction base=\"xs:string\"><xs:minLength value=\"6\"/></xs:restriction></xs:simpleType>"
        "</xs:element></xs:schema>");
    EXPECT_TRUE(CheckXmlAgainstSchema(schema, "<Book>SECRET</Book>").valid());
    const TXmlSchemaCheck check = CheckXmlAgainstSchema(
        schema, "<!DOCTYPE Book [<!ENTITY e SYSTEM \"" + url + "\">]><Book>&e;</Book>");
    EXPECT_EQ(check.outcome, TXmlSchemaCheck::Invalid);
}

TEST(XmlSchemaCheck, Outcomes)
{
    testsupport::TempDir dir;
    const QString schema = dir.filePath(QStringLiteral("book.xsd"));
    testsupport::writeAll(schema,
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"Book\"><xs:complexType>"
        "<xs:sequence><xs:element name=\"Line\" maxOccurs=\"unbounded\"><xs:complexType><xs:sequence>"
        "<xs:element name=\"Count\" type=\"xs:int\"/></xs:sequence></xs:complexType></xs:element>"
        "</xs:sequence></xs:complexType></xs:element></xs:schema>");

    EXPECT_TRUE(CheckXmlAgainstSchema(schema, "<Book><Line><Count>1</Count></Line></Book>").valid());

    const TXmlSchemaCheck invalid = CheckXmlAgainstSchema(
        schema, "<Book><Line><Count>1</Count></Line><Line><Count>x</Count></Line></Book>");
    EXPECT_EQ(invalid.outcome, TXmlSchemaCheck::Invalid);
    ASSERT_FALSE(invalid.reasons.isEmpty());
    EXPECT_TRUE(invalid.reasons[0].startsWith(QStringLiteral("/Book/Line/Count: ")))
        << invalid.reasons[0].toStdString();

    const TXmlSchemaCheck notXml = CheckXmlAgainstSchema(schema, "<Book><Line>");
    EXPECT_EQ(notXml.outcome, TXmlSchemaCheck::NotXml);
    EXPECT_FALSE(notXml.reasons.isEmpty());

    EXPECT_EQ(CheckXmlAgainstSchema(dir.filePath(QStringLiteral("none.xsd")), "<Book/>").outcome,
        TXmlSchemaCheck::SchemaUnreadable);
    const QString notSchema = dir.filePath(QStringLiteral("not.xsd"));
    testsupport::writeAll(notSchema, "<Book/>");
    EXPECT_EQ(CheckXmlAgainstSchema(notSchema, "<Book/>").outcome, TXmlSchemaCheck::SchemaUnreadable);
}

} // namespace xmldomtest

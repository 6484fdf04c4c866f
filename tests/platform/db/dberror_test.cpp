/*
 * Checks how a DbError turns its message and codes into the text a user reads, while message()
 * keeps the original words. One table pairs messages with their translations, a second sorts codes
 * into lost connections, held rows and neither, and the last test follows contexts and field
 * captions as errors are wrapped. The errors are built by hand, so no database is opened.
 */
#include "platform/db/dberror.h"

#include <gtest/gtest.h>

using namespace db;

// What a user reads of the layer's own messages and of the server's: Estonian,
// with the English message kept for logs and for code that matches on it.
TEST(DbErrorText, MessagesReadEstonian)
{
    // A gds of 0 marks a message of the layer itself, which has only its wording to go by; the
    // server's errors carry a code as well.
    struct Case {
        const char *message;
        int sqlCode;
        long gds;
        const char *estonian;
    };
    // The code alone does not settle the text. Both foreign_key rows carry -530 and differ only in
    // their second line, target missing or references present, and the truncation row takes its 2
    // from "expected length 2, actual 3". The dataset's name is dropped only from a message that
    // is recognised: "quRiik:" goes, "quX:" stays. A server error without a translation of its own
    // gets the heading "Andmebaasi viga:" and then its whole text. From the raised exception only
    // the third line is left, without its number, name and position.
    const Case cases[] = {
        // The layer's checks; a dataset's name in front says nothing to a user.
        { "Transaction has no database", 0, 0, "Tehingul ei ole andmebaasiühendust" },
        { "quRiik: Field 'KOOD' not found", 0, 0, "Välja \"KOOD\" ei leitud" },
        { "Field NO_SUCH not found", 0, 0, "Välja \"NO_SUCH\" ei leitud" },
        { "quRiik: Field 'Riik' must have a value", 0, 0, "Väli \"Riik\" peab olema täidetud" },
        { "mtAll: Field 'I': 'abc' is not a valid integer", 0, 0,
            "Väli \"I\": \"abc\" ei ole sobiv täisarv" },
        { "mtAll: Field 'DT': '1.1.' is not a valid date and time", 0, 0,
            "Väli \"DT\": \"1.1.\" ei ole sobiv kuupäev ja kellaaeg" },
        { "mtAll: 40000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767", 0, 0,
            "40000 ei sobi välja \"SI\" väärtuseks. Lubatud on -32768 kuni 32767" },
        { "Parameter P_KUUP: value \"x\" cannot be converted to date", 0, 0,
            "Parameetri P_KUUP väärtust \"x\" ei saa teisendada tüübiks date" },
        // A value is put in as it is, even one that looks like a marker.
        { "Field '%2' not found", 0, 0, "Välja \"%2\" ei leitud" },
        // A message the translation does not know stays whole.
        { "quX: something new happened", 0, 0, "quX: something new happened" },

        // The server's, by its code.
        { "violation of PRIMARY or UNIQUE KEY constraint \"PK_RIIK\" on table \"RIIK\"\n"
          "-Problematic key value is (\"KOOD\" = 'EE')",
            -803, gds::unique_key,
            "Selline kirje on juba olemas (tabel \"RIIK\", piirang \"PK_RIIK\").\nVõti: (\"KOOD\" = 'EE')" },
        { "violation of FOREIGN KEY constraint \"FK_P\" on table \"PARTNER\"\n"
          "-Foreign key reference target does not exist\n-Problematic key value is (\"RIIK\" = 'XX')",
            -530, gds::foreign_key,
            "Viidatud kirjet ei ole olemas (tabel \"PARTNER\", piirang \"FK_P\").\nVõti: (\"RIIK\" = 'XX')" },
        { "violation of FOREIGN KEY constraint \"FK_P\" on table \"PARTNER\"\n"
          "-Foreign key references are present for the record\n-Problematic key value is (\"KOOD\" = 'EE')",
            -530, gds::foreign_key,
            "Kirjet ei saa kustutada ega muuta, sest sellele viitavad teised kirjed (tabel \"PARTNER\", "
            "piirang \"FK_P\").\n"
            "Võti: (\"KOOD\" = 'EE')" },
        { "validation error for column \"RIIK\".\"NIMI\", value \"*** null ***\"", -625, gds::not_valid,
            "Väli \"RIIK\".\"NIMI\" peab olema täidetud." },
        { "lock conflict on no wait transaction\n-deadlock\n-update conflicts with concurrent update\n"
          "-concurrent transaction number is 42",
            -913, gds::lock_conflict, "Kirjet muudab praegu teine kasutaja. Proovige hiljem uuesti." },
        { "deadlock\n-update conflicts with concurrent update", -913, gds::deadlock,
            "Kirjet muudab praegu teine kasutaja. Proovige hiljem uuesti." },
        { "arithmetic exception, numeric overflow, or string truncation\n-string right truncation\n"
          "-expected length 2, actual 3",
            -802, gds::arith_except, "Tekst on väljale liiga pikk (lubatud 2 märki)." },
        // The database's own exception: the text it was raised with.
        { "exception 3\n-E_LADU\n-Ladu \"Pood\" on kasutusel\n-At procedure 'X' line: 1, col: 1", -836,
            gds::exception, "Ladu \"Pood\" on kasutusel" },
        { "Dynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-XX", -204, 335544569,
            "Andmebaasi viga:\nDynamic SQL Error\n-SQL error code = -204\n-Table unknown\n-XX" },
    };
    for (const Case &c : cases) {
        // Both sides go through fromUtf8 because the expected texts hold letters such as õ and ä.
        const DbError e(QString::fromUtf8(c.message), c.sqlCode, c.gds);
        EXPECT_EQ(e.userText(), QString::fromUtf8(c.estonian)) << c.message;
        // Asked after userText(), so this also shows that making the translation leaves the stored
        // message as it was.
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    }
}

// Which errors say the connection is gone and which that another transaction
// holds the row: the modules answer the one with the server's text and only
// the other as someone else's edit.
TEST(DbErrorText, LostConnectionsAndHeldRowsAreTold)
{
    // No row is both lost and held. The last three are neither, so an ordinary failure, even an
    // I/O error, must not pass for a lost connection or for another user's edit.
    const struct {
        const char *message;
        long gds;
        bool lost, held;
    } cases[] = {
        { "connection shutdown\n-Killed by database administrator.", gds::att_shutdown, true, false },
        { "Error reading data from the connection.", gds::net_read_err, true, false },
        { "Error writing data to the connection.", gds::net_write_err, true, false },
        { "Unable to complete network request to host \"x\".", gds::network_error, true, false },
        { "connection lost to database", gds::conn_lost, true, false },
        { "Connection lost to pipe server", gds::pipe_lost, true, false },
        { "database x shutdown", gds::shutdown, true, false },
        { "lock conflict on no wait transaction", gds::lock_conflict, false, true },
        { "lock time-out on wait transaction", gds::lock_timeout, false, true },
        { "update conflicts with concurrent update", gds::update_conflict, false, true },
        { "deadlock\n-update conflicts with concurrent update", gds::deadlock, false, true },
        { "I/O error during \"write\" operation", gds::io_error, false, false },
        { "arithmetic exception, numeric overflow, or string truncation", gds::arith_except, false, false },
        { "Transaction is not active", 0, false, false },
    };
    for (const auto &c : cases) {
        // Every row gets the same SQL code -902, the lock conflicts too, so that code cannot
        // decide the answer. The context is added before asking, because an error must keep its
        // kind after it has been wrapped.
        const DbError e
            = DbError(QString::fromUtf8(c.message), -902, c.gds).withContext(QStringLiteral("Töö"));
        EXPECT_EQ(e.isConnectionLost(), c.lost) << c.message;
        EXPECT_EQ(e.isLockConflict(), c.held) << c.message;
        // A lost connection reads as the context, the Estonian sentence and, on the next line, the
        // server's message unchanged.
        if (c.lost) {
            EXPECT_EQ(e.userText(),
                QStringLiteral("Töö: Ühendus andmebaasiga katkes.\n") + QString::fromUtf8(c.message));
        }
    }
}

TEST(DbErrorText, ContextsStayInFrontAndAFieldReadsByItsCaption)
{
    DbError e(QStringLiteral("mtRiik: Field 'NIMI': 'x' is not a valid integer"));
    // aboutField changes e itself, while withContext returns another error. The caption is
    // therefore given first and has to carry over into both wrapped copies.
    e.aboutField(QStringLiteral("NIMI"), QStringLiteral("Nimetus"));
    // Each call puts its text in front of what is there, so the one added last is read first:
    // "Rida 3" and then "Salvestamine (Riigid)" give "Salvestamine (Riigid): Rida 3: ...".
    const DbError outer
        = e.withContext(QStringLiteral("Rida 3")).withContext(QStringLiteral("Salvestamine (Riigid)"));
    EXPECT_EQ(outer.userText(),
        QStringLiteral("Salvestamine (Riigid): Rida 3: Väli \"Nimetus\": \"x\" ei ole sobiv täisarv"));
    // message() takes the contexts as well but keeps the dataset's name, the field name NIMI and
    // the English words; the caption shows only in userText().
    EXPECT_EQ(outer.message(),
        QStringLiteral("Salvestamine (Riigid): Rida 3: mtRiik: Field 'NIMI': 'x' is not a valid integer"));
    // what() must hold the same UTF-8 text as message(), contexts included.
    EXPECT_STREQ(outer.what(), outer.message().toStdString().c_str());

    // Wrapping must keep both codes, since callers branch on them. The message here is the bare
    // word "deadlock", without the line about a concurrent update, and still gets the same
    // Estonian sentence as the longer message in the first table.
    const DbError server
        = DbError(QStringLiteral("deadlock"), -913, gds::deadlock).withContext(QStringLiteral("Kanne"));
    EXPECT_EQ(server.gdsCode(), gds::deadlock);
    EXPECT_EQ(server.sqlCode(), -913);
    EXPECT_EQ(server.userText(),
        QStringLiteral("Kanne: Kirjet muudab praegu teine kasutaja. Proovige hiljem uuesti."));

    // Without a caption the name stays.
    DbError bare(QStringLiteral("Field 'NIMI' cannot be modified"));
    bare.aboutField(QStringLiteral("NIMI"), QString());
    EXPECT_EQ(bare.userText(), QStringLiteral("Välja \"NIMI\" ei saa muuta"));
}

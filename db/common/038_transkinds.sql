/* Document types and transaction kinds, one shape in both databases: this
   file is the common database's, and db/company/038_transkinds.sql is a
   link to it, so that the general kinds and the kinds copied into a company
   never differ.

   A document type (DOK_TYYP) says how a document of the type pays:
   TEKITAB_TASU 0 creates no payment. Its code is fixed text of 10, as the
   transaction kinds and the journal's heads name it.

   A transaction kind (a kind of document within a document type) names the
   posting description (KONT_ID), the screen form (EKR_VORMI_ID) and up to
   three print forms (TRYKIVORM_ID, _2, _3) of its documents, each with its
   ownership flag (..._OMA: 1 the general description of the common
   database, 2 the company's own copy, 0 or null no link). Its name is
   TEH_LIIK_NIMI (text of 70). MAN_TYYPLAUSEND = 1 offers the kind as a
   manual standard entry. TEH_LIIK_TRYKIVORMID lists a kind's further print
   forms. */

CREATE TABLE DOK_TYYP (
  DOK_TYYP_KOOD  CHAR(10) NOT NULL,
  DOK_TYYP_NIMI  VARCHAR(100),
  TEKITAB_TASU   SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_DOK_TYYP PRIMARY KEY (DOK_TYYP_KOOD)
);

CREATE TABLE TEH_LIIK (
  TEH_LIIK_KOOD        VARCHAR(10) NOT NULL,
  TEH_LIIK_NIMI        VARCHAR(70),
  DOK_TYYP_KOOD        CHAR(10),
  KONT_ID              INTEGER,
  KONT_OMA             SMALLINT DEFAULT 0,
  EKR_VORMI_ID         INTEGER,
  EKR_OMA              SMALLINT DEFAULT 0,
  TRYKIVORM_ID         INTEGER,
  TRYKIVORM_OMA        SMALLINT DEFAULT 0,
  TRYKIVORM_ID_2       INTEGER,
  TRYKIVORM_OMA_2      SMALLINT DEFAULT 0,
  TRYKIVORM_ID_3       INTEGER,
  TRYKIVORM_OMA_3      SMALLINT DEFAULT 0,
  DEFAULT_IN           SMALLINT DEFAULT 1,
  TELL_OPT             SMALLINT DEFAULT 0,
  ISTAT_TEH_LIIK_KOOD  CHAR(10),
  RES_OPT              SMALLINT DEFAULT 0,
  MAN_TYYPLAUSEND      SMALLINT DEFAULT 0,
  CONSTRAINT PK_TEH_LIIK PRIMARY KEY (TEH_LIIK_KOOD)
);

CREATE TABLE TEH_LIIK_TRYKIVORMID (
  TEH_LIIK_KOOD  VARCHAR(10) NOT NULL,
  TRYKIVORM_ID   INTEGER NOT NULL,
  TRYKIVORM_OMA  SMALLINT NOT NULL
);

GRANT ALL ON DOK_TYYP TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON TEH_LIIK TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON TEH_LIIK_TRYKIVORMID TO ROLE ADMINN, ROLE ACCOUNTANT;

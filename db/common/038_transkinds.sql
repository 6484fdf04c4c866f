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
   forms.

   DOK_TYYP.DOK_KLASS is the document class of the type (0 none, 1 cash
   documents, 2 warehouse documents, ...). The further settings of a kind:
   AKTIIVNE (offered in the programs), KONTEERI_KOHE (posted when the
   document is confirmed), KOONDAB_TEH_LIIK (the kind it consolidates),
   DOK_MENYYGRUPP_ID (its menu group, company database), ON_INTRASTAT_TEHING,
   the stock-count flags INV_PEALE and INV_MAHA, KASITSI_KOOSTATAV,
   KASITSI_MUUDETAV, KASITSI_TULETATAV (may be made, changed or derived by
   hand), AUT_YLEARV_KEELATUD, the e-mail template E_KIRJA_VORM_ID (company
   database), TEH_LIIK_KASUTUS (its use in the fixed-asset module: 0 none,
   1 acquisition, 2 revaluation, 3 disposal, 4 depreciation), PVK_KOOD (the
   fixed-asset class its documents take) and LAST_MOD. An extra print form row has its own key
   TEH_LIIK_TRYKIVORM_ID (from GEN_TEH_LIIK_TRYKIVORMID_ID when a row comes
   without one) and the name of the menu item that prints with it. */

CREATE TABLE DOK_TYYP (
  DOK_TYYP_KOOD  CHAR(10) NOT NULL,
  DOK_TYYP_NIMI  VARCHAR(100),
  TEKITAB_TASU   SMALLINT DEFAULT 0 NOT NULL,
  DOK_KLASS      INTEGER DEFAULT 0,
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
  AKTIIVNE             SMALLINT DEFAULT 1,
  KONTEERI_KOHE        SMALLINT DEFAULT 0,
  KOONDAB_TEH_LIIK     VARCHAR(10),
  DOK_MENYYGRUPP_ID    INTEGER,
  ON_INTRASTAT_TEHING  SMALLINT DEFAULT 0,
  INV_PEALE            INTEGER DEFAULT 0,
  INV_MAHA             INTEGER DEFAULT 0,
  KASITSI_KOOSTATAV    INTEGER DEFAULT 1,
  KASITSI_MUUDETAV     INTEGER DEFAULT 1,
  KASITSI_TULETATAV    INTEGER DEFAULT 1,
  AUT_YLEARV_KEELATUD  INTEGER DEFAULT 0,
  E_KIRJA_VORM_ID      INTEGER,
  TEH_LIIK_KASUTUS     INTEGER DEFAULT 0,
  PVK_KOOD             VARCHAR(10),
  LAST_MOD             TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_TEH_LIIK PRIMARY KEY (TEH_LIIK_KOOD)
);

CREATE SEQUENCE GEN_TEH_LIIK_TRYKIVORMID_ID;

CREATE TABLE TEH_LIIK_TRYKIVORMID (
  TEH_LIIK_KOOD            VARCHAR(10) NOT NULL,
  TRYKIVORM_ID             INTEGER NOT NULL,
  TRYKIVORM_OMA            SMALLINT NOT NULL,
  TEH_LIIK_TRYKIVORM_ID    INTEGER,
  TEH_LIIK_TRYKIVORM_NIMI  VARCHAR(100)
);

SET TERM ^ ;

CREATE TRIGGER TEH_LIIK_TRYKIVORMID_BI FOR TEH_LIIK_TRYKIVORMID ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.TEH_LIIK_TRYKIVORM_ID IS NULL) THEN
    NEW.TEH_LIIK_TRYKIVORM_ID = NEXT VALUE FOR GEN_TEH_LIIK_TRYKIVORMID_ID;
END^

SET TERM ; ^

GRANT USAGE ON SEQUENCE GEN_TEH_LIIK_TRYKIVORMID_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

GRANT ALL ON DOK_TYYP TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON TEH_LIIK TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON TEH_LIIK_TRYKIVORMID TO ROLE ADMINN, ROLE ACCOUNTANT;

/* Company database: what the company's web shop shows and needs of the
   warehouse program, and the kinds of extra costs. The shop's back end
   writes its orders into tables of its own; these are kept by the programs.
   The company's bank accounts (PANGAKONTOD) come from 042_companies.sql,
   payment and delivery terms from 051_terms.sql, articles from
   052_articles.sql.

   ITEM_INFO_FILES: files and links shown with an article. FILE_TYPE 0 a
   file whose content is FILE_BIN (FILE_NAME its name, MIME_TYPE its kind),
   1 a link (FILE_NAME the address, no content). A file may belong to one
   extra property (ART_VAR_TYYP_ID) and to one of its choice values
   (ART_VAR_VAR_ID). The rows of a base article are shown with the articles
   made from it.

   W_ORDER_TYPES: which transaction kinds an order of the shop becomes, the
   document and the prepayment document, each without and with VAT (_KM);
   TELL_NR_TO_DOK_NR and TELL_NR_TO_ETTEM_DOK_NR: the order's number becomes
   the document's number.

   W_PAYMENT_METHODS, W_TRANSPORT_METHODS: the shop's payment methods (with
   the account that receives the money and the payment term) and transport
   methods (with the article that carries the transport cost and the
   delivery term), keyed by the shop's codes.

   LISAKULULIIK: kinds of extra costs that warehouse documents spread over
   their rows, with their VAT rate; KM_KOHUSTUSLIK 0 no VAT on the cost,
   1 VAT allowed, 2 VAT required. */

CREATE SEQUENCE GEN_ITEM_INFO_FILES_ID;
GRANT USAGE ON SEQUENCE GEN_ITEM_INFO_FILES_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE ITEM_INFO_FILES (
  ITEM_INFO_FILES_ID  INTEGER NOT NULL,
  ART_ID              VARCHAR(20) NOT NULL,
  FILE_TYPE           SMALLINT NOT NULL,
  FILE_NAME           VARCHAR(300) NOT NULL,
  MIME_TYPE           VARCHAR(300),
  DESCRIPTION         VARCHAR(300),
  TITLE               VARCHAR(50),
  FILE_PURPOSE        VARCHAR(25),
  FILE_BIN            BLOB SUB_TYPE BINARY,
  FILE_TIMESTAMP      TIMESTAMP,
  ART_VAR_TYYP_ID     INTEGER,
  ART_VAR_VAR_ID      INTEGER,
  CONSTRAINT PK_ITEM_INFO_FILES PRIMARY KEY (ITEM_INFO_FILES_ID),
  CONSTRAINT FK_ITEM_INFO_FILES_ART FOREIGN KEY (ART_ID)
    REFERENCES ARTIKKEL (ART_ID) ON UPDATE CASCADE ON DELETE CASCADE,
  CONSTRAINT CHK_ITEM_INFO_FILES_TYPE CHECK (FILE_TYPE IN (0, 1))
);

GRANT ALL ON ITEM_INFO_FILES TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE W_ORDER_TYPES (
  ORDER_TYPE               VARCHAR(20) NOT NULL,
  KASUTA_VAIKIMISI         SMALLINT DEFAULT 0,
  TEH_LIIK_KOOD            VARCHAR(10),
  ETTEM_TEH_LIIK_KOOD      VARCHAR(10),
  TEH_LIIK_KOOD_KM         VARCHAR(10),
  ETTEM_TEH_LIIK_KOOD_KM   VARCHAR(10),
  TELL_NR_TO_DOK_NR        SMALLINT DEFAULT 0,
  TELL_NR_TO_ETTEM_DOK_NR  SMALLINT DEFAULT 0,
  CONSTRAINT PK_W_ORDER_TYPES PRIMARY KEY (ORDER_TYPE)
);

GRANT ALL ON W_ORDER_TYPES TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE W_PAYMENT_METHODS (
  PAYMENT_METHODS_ID  VARCHAR(20) NOT NULL,
  NAME                VARCHAR(100),
  ON_AKTIIVNE         SMALLINT DEFAULT 1,
  PKONTO_ID           INTEGER,
  MAKSE_T_ID          INTEGER,
  CONSTRAINT PK_W_PAYMENT_METHODS PRIMARY KEY (PAYMENT_METHODS_ID)
);

GRANT ALL ON W_PAYMENT_METHODS TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE SEQUENCE GEN_W_TRANSPORT_METHODS_ID;
GRANT USAGE ON SEQUENCE GEN_W_TRANSPORT_METHODS_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE W_TRANSPORT_METHODS (
  W_TRANSPORT_METHODS_ID  VARCHAR(20) NOT NULL,
  NAME                    VARCHAR(100),
  ON_AKTIIVNE             SMALLINT DEFAULT 1,
  ART_ID                  VARCHAR(20),
  TARNE_T_ID              INTEGER,
  CONSTRAINT PK_W_TRANSPORT_METHODS PRIMARY KEY (W_TRANSPORT_METHODS_ID)
);

GRANT ALL ON W_TRANSPORT_METHODS TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE SEQUENCE LKL_ID_GEN;
GRANT USAGE ON SEQUENCE LKL_ID_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE LISAKULULIIK (
  LKL_ID          INTEGER NOT NULL,
  NIMI            VARCHAR(100),
  KM_ID           INTEGER,
  KM_KOHUSTUSLIK  SMALLINT DEFAULT 1,
  CONSTRAINT PK_LISAKULULIIK PRIMARY KEY (LKL_ID)
);

GRANT ALL ON LISAKULULIIK TO ROLE ADMINN, ROLE ACCOUNTANT;

/* Company database: purchase e-invoices imported from files or fetched
   from the e-invoice operator, one row per invoice (seller registry code
   and invoice id), and the rules that map an invoice or its item rows to a
   cost account and dimensions. Each row keeps the invoice's own XML; the
   entry or warehouse document made of it is linked by its head id.

   IMPORTED is the time of the row's last import: the program writes it
   empty on every insert and overwrite, and the database stamps it, so that
   an entry made before the latest import can be told from one made after. */

CREATE SEQUENCE GEN_E_ARVE_IMP_ID;
GRANT USAGE ON SEQUENCE GEN_E_ARVE_IMP_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE E_ARVE_IMP (
  E_ARVE_IMP_ID           INTEGER NOT NULL,
  INVOICE_ID              VARCHAR(20) NOT NULL,
  SELLER_REGNUMBER        VARCHAR(20) NOT NULL,
  DOCUMENT_NAME           VARCHAR(50) NOT NULL,
  INVOICE_DATE            DATE NOT NULL,
  INVOICE_NUMBER          VARCHAR(25) NOT NULL,
  INVOICE_TYPE            VARCHAR(10) NOT NULL,
  SELLER_NAME             VARCHAR(100) NOT NULL,
  INVOICE_CONTENT_TEXT    VARCHAR(250),
  TOTAL_SUM               NUMERIC(18,2) NOT NULL,
  VAL_KOOD                CHAR(3),
  E_ARVE_XML              BLOB SUB_TYPE 1,
  SRC_TYPE_ID             SMALLINT,
  IMPORTED                TIMESTAMP,
  IMP_SESS_ID             INTEGER,
  TEE_DOK_KANNE           SMALLINT DEFAULT 1,
  KANDE_HEAD_ID           INTEGER,
  L_DOK_HEAD_ID           INTEGER,
  E_ARVE_ATTACH_FILENAME  VARCHAR(250),
  E_ARVE_ATTACH_BIN       BLOB SUB_TYPE 0,
  E_ARVE_ATTACH_SAVENAME  VARCHAR(300),
  CONSTRAINT PK_E_ARVE_IMP PRIMARY KEY (E_ARVE_IMP_ID),
  CONSTRAINT UQ_E_ARVE_IMP_INVOICE UNIQUE (SELLER_REGNUMBER, INVOICE_ID)
);

CREATE INDEX E_ARVE_IMP_SESS ON E_ARVE_IMP (IMP_SESS_ID);
CREATE INDEX E_ARVE_IMP_DATE ON E_ARVE_IMP (INVOICE_DATE);

GRANT ALL ON E_ARVE_IMP TO ROLE ADMINN, ROLE ACCOUNTANT;

SET TERM ^ ;

CREATE TRIGGER E_ARVE_IMP_IMPORTED FOR E_ARVE_IMP
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (NEW.IMPORTED IS NULL) THEN NEW.IMPORTED = CURRENT_TIMESTAMP;
END^

SET TERM ; ^

/* A rule's conditions (partner, contract number, payment reference, the
   seller's article code, a test of the item row's text) and its result (a
   cost account with sub-account, project, contract and object class). The
   best rule is the one whose conditions weigh most. REA_SELGITUS_OPT: 0
   contains, 1 SIMILAR TO, 2 starts with, 3 equals. */
CREATE SEQUENCE GEN_E_ARVE_IMP_VASTED_ID;
GRANT USAGE ON SEQUENCE GEN_E_ARVE_IMP_VASTED_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE E_ARVE_IMP_VASTED (
  E_ARVE_IMP_VASTED_ID    INTEGER NOT NULL,
  E_ARVE_IMP_VASTED_NIMI  VARCHAR(100) NOT NULL,
  PART_ID                 INTEGER,
  LEPINGU_NR              VARCHAR(30),
  OSTU_VIIDE              VARCHAR(30),
  PART_ART_ID             VARCHAR(30),
  REA_SELGITUS_STR        VARCHAR(100),
  REA_SELGITUS_OPT        SMALLINT DEFAULT 0,
  KULUKONTO               VARCHAR(10) NOT NULL,
  ALLKONTO_NR             INTEGER,
  PROJEKT_ID              INTEGER,
  LEPING_ID               INTEGER,
  OBJKL_KOOD              VARCHAR(25),
  CONSTRAINT PK_E_ARVE_IMP_VASTED PRIMARY KEY (E_ARVE_IMP_VASTED_ID)
);

CREATE INDEX E_ARVE_IMP_VASTED_PART ON E_ARVE_IMP_VASTED (PART_ID);

GRANT ALL ON E_ARVE_IMP_VASTED TO ROLE ADMINN, ROLE ACCOUNTANT;

/* Company database: the rows of warehouse documents, as far as the article
   register reads them (an article's last purchase cost). The documents'
   heads, their other row columns and the procedures over them belong to the
   warehouse documents.

   L_DOK_READ: one article row of a warehouse document (L_DOK_HEAD_ID),
   carrying the head's type, date, partner, state and stock switch so that
   stock and cost queries need no join: KOGUS of the article moves from
   LAHTE_LADU to SIHT_LADU (either empty: the goods come from or leave to
   outside), SOETUS_SISSE is the purchase cost of one unit that comes in,
   MUUDAB_LADU 1 when the document changes stock, STATE 0 a confirmed
   document. SN_NUM is the batch or serial number of the row's goods
   (empty: none), with the batch's expiry and production dates, extra
   information and its own EAN code, as the receiving row brought them in.

   The warehouse documents keep on each row copies of the head's switches
   (MUUDAB_BRONNI reservations, TAHAB_LAEKUMIST and TAHAB_TASUMIST a receipt
   or a payment expected) and of its base currency PVAL_KOOD, the currency
   of the row's base amounts (SOETUS_SISSE among them). LAHTE_LADU_ERINEV
   and SIHT_LADU_ERINEV 1: the row keeps a warehouse of its own instead of
   the head's. MM_KOOD is the row's sales tax, ART_RIIGI_KOOD_P the goods'
   country of origin. */

CREATE SEQUENCE GEN_L_DOK_READ_ID;
GRANT USAGE ON SEQUENCE GEN_L_DOK_READ_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE L_DOK_READ (
  L_DOK_READ_ID   INTEGER NOT NULL,
  L_DOK_HEAD_ID   INTEGER NOT NULL,
  REA_NR          INTEGER,
  ART_ID          VARCHAR(20),
  DOK_TYYP_KOOD   CHAR(10),
  DOK_KUUP        DATE,
  PART_ID         INTEGER,
  LAHTE_LADU      INTEGER,
  SIHT_LADU       INTEGER,
  STATE           SMALLINT DEFAULT 0,
  MUUDAB_LADU     SMALLINT DEFAULT 1,
  KOGUS           NUMERIC(18,4),
  SOETUS_SISSE    NUMERIC(18,4),
  SN_NUM            VARCHAR(40),
  KOLBLIK_KUNI      TIMESTAMP,
  PARTII_TOOTM_AEG  TIMESTAMP,
  PARTII_LISAINFO   VARCHAR(300),
  PARTII_EAN        VARCHAR(25),
  PVAL_KOOD          VARCHAR(3),
  MUUDAB_BRONNI      SMALLINT DEFAULT 0,
  TAHAB_LAEKUMIST    SMALLINT DEFAULT 0,
  TAHAB_TASUMIST     SMALLINT DEFAULT 0,
  LAHTE_LADU_ERINEV  SMALLINT DEFAULT 0,
  SIHT_LADU_ERINEV   SMALLINT DEFAULT 0,
  MM_KOOD            VARCHAR(20),
  ART_RIIGI_KOOD_P   VARCHAR(10),
  CONSTRAINT PK_L_DOK_READ PRIMARY KEY (L_DOK_READ_ID)
);

CREATE INDEX L_DOK_READ_ART ON L_DOK_READ (ART_ID, DOK_KUUP);
CREATE INDEX L_DOK_READ_HEAD ON L_DOK_READ (L_DOK_HEAD_ID);
/* The batch finder and the batch data read the batches of one article. The
   row's own key ends it: most rows name no batch, and an article's rows
   without one would be a run of equal keys that each row written walks. */
CREATE INDEX L_DOK_READ_ART_SN ON L_DOK_READ (ART_ID, SN_NUM, L_DOK_READ_ID);

GRANT ALL ON L_DOK_READ TO ROLE ADMINN, ROLE ACCOUNTANT;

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
   information and its own EAN code, as the receiving row brought them in. */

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
  PARTII_LISAINFO   VARCHAR(100),
  PARTII_EAN        VARCHAR(25),
  CONSTRAINT PK_L_DOK_READ PRIMARY KEY (L_DOK_READ_ID)
);

CREATE INDEX L_DOK_READ_ART ON L_DOK_READ (ART_ID, DOK_KUUP);
CREATE INDEX L_DOK_READ_HEAD ON L_DOK_READ (L_DOK_HEAD_ID);
/* The batch finder and the batch data read the batches of one article. */
CREATE INDEX L_DOK_READ_ART_SN ON L_DOK_READ (ART_ID, SN_NUM);

GRANT ALL ON L_DOK_READ TO ROLE ADMINN, ROLE ACCOUNTANT;

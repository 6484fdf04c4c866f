/* Company database: payment terms and delivery terms, the small registers
   that partners name as defaults (PARTNER.DEF_MAKSE_T_ID, DEF_TARNE_T_ID)
   and documents copy.

   MAKSE_T: AEG the payment time in days, ALE_ETTE the discount for paying
   in time and VIIVIS the late interest (percent a day), ETTEMAKSU_PROTSENT
   the prepayment share; MAKSE_VIIS the payment method (0 other, 1 cash,
   2 card, 3 bank link, 4 cash on delivery); PANK_ID the bank that receives
   card payments or serves the bank link.

   TARNE_T: INCOTERM_KOOD and INCOTERM_KOHT the delivery clause and its
   place, TRANSP_LIIK_ID the transport kind; MTAMVV (goods leave the
   seller's country), KSEOM (the seller sends or exports), KPKKMS (goods
   assembled on site) and KAUGMYYK (distance sale) are read by the VAT and
   statistics rules of documents; ART_ID the article (code) that carries the
   transport cost. */

CREATE SEQUENCE MAKSE_T_ID_GEN;
GRANT USAGE ON SEQUENCE MAKSE_T_ID_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE SEQUENCE TARNE_T_ID_GEN;
GRANT USAGE ON SEQUENCE TARNE_T_ID_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE MAKSE_T (
  MAKSE_T_ID          INTEGER NOT NULL,
  NIMI                VARCHAR(100),
  AEG                 INTEGER,
  ALE_ETTE            NUMERIC(18,2),
  VIIVIS              NUMERIC(18,2),
  ETTEMAKSU_PROTSENT  NUMERIC(18,4),
  TRYKI_DOKUMENDIL    VARCHAR(100),
  TRYKI_DOKUMENDIL_2  VARCHAR(100),
  KASUTA_VAIKIMISI    INTEGER DEFAULT 0,
  MAKSE_VIIS          SMALLINT DEFAULT 0,
  PANK_ID             INTEGER,
  CONSTRAINT PK_MAKSE_T PRIMARY KEY (MAKSE_T_ID)
);

GRANT ALL ON MAKSE_T TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE TARNE_T (
  TARNE_T_ID        INTEGER NOT NULL,
  NIMI              VARCHAR(100),
  NIMI_2            VARCHAR(100),
  VEDAJA_VAJALIK    INTEGER DEFAULT 0,
  KASUTA_VAIKIMISI  INTEGER DEFAULT 0,
  INCOTERM_KOOD     VARCHAR(10),
  INCOTERM_KOHT     VARCHAR(100),
  TRANSP_LIIK_ID    INTEGER,
  MTAMVV            INTEGER DEFAULT 0,
  KSEOM             INTEGER DEFAULT 0,
  KPKKMS            INTEGER DEFAULT 0,
  KAUGMYYK          INTEGER DEFAULT 0,
  ART_ID            VARCHAR(20),
  CONSTRAINT PK_TARNE_T PRIMARY KEY (TARNE_T_ID)
);

GRANT ALL ON TARNE_T TO ROLE ADMINN, ROLE ACCOUNTANT;

/* Common database: the small classifier lists of the employee cards, shared
   by every company, that the card list module reads and the card's code
   fields name: education levels, kinds of identity documents, grounds of
   termination and kinds of suspension of an employment, kinds of fees paid
   earlier, and the occupations with their types.

   The codes are fixed-length texts as the card fields that hold them; a
   program compares them trimmed. TOR_TL_LOPET_KOOD is the employment
   register's own code of a ground of termination (empty when the register
   has none for it); RIIGI_KOOD the country whose law gives the ground.
   The four flags of a suspension kind are read by payroll: PEATAB_PUHKUSE
   above 0 interrupts a vacation, KOGUB_PUHKUST 0 earns no vacation, the
   two LAHEB_ flags say whether the days count in the vacation and in the
   average-pay calculations. A suspension kind whose TL_PEAT_YLD_COPY is
   above 0 belongs to the common rule set: the payroll register keeps it
   read-only. Its TOR_TL_PEAT_KOOD is the employment register's code of the
   suspension, empty when the register is not told of it; RIIGI_KOOD the
   country whose rule set the kind belongs to.

   The kinds of employment (TOR_TOOTAMISE_LIIGID) are the employment
   register's own codes, which a card's TOR_TOOT_LIIK_ID names in its
   notices to the register.

   An occupation (AMETID, key from GEN_AMETID_ID) belongs to an occupation
   type (AMETI_TYYBID) whose AMET_KOOD is the code the employment register
   knows; several occupations may share a type. */

CREATE TABLE HARIDUSTASE_LIIGID (
  HARID_TASE_KOOD  CHAR(10) NOT NULL,
  HARID_TASE_NIMI  VARCHAR(50),
  CONSTRAINT PK_HARIDUSTASE_LIIGID PRIMARY KEY (HARID_TASE_KOOD)
);

GRANT ALL ON HARIDUSTASE_LIIGID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE ISIK_DOK_LIIGID (
  ISIK_DOK_KOOD  CHAR(10) NOT NULL,
  ISIK_DOK_NIMI  VARCHAR(50),
  CONSTRAINT PK_ISIK_DOK_LIIGID PRIMARY KEY (ISIK_DOK_KOOD)
);

GRANT ALL ON ISIK_DOK_LIIGID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE TL_LOPETAM_LIIGID (
  TL_LOPET_LIIK_KOOD  CHAR(10) NOT NULL,
  TL_LOPET_LIIK_NIMI  VARCHAR(50),
  TOR_TL_LOPET_KOOD   VARCHAR(10),
  RIIGI_KOOD          VARCHAR(10),
  CONSTRAINT PK_TL_LOPETAM_LIIGID PRIMARY KEY (TL_LOPET_LIIK_KOOD)
);

GRANT ALL ON TL_LOPETAM_LIIGID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE TL_PEATUM_LIIGID (
  TL_PEAT_LIIK_KOOD           CHAR(10) NOT NULL,
  TL_PEAT_LIIK_NIMI           VARCHAR(100),
  PEATAB_PUHKUSE              SMALLINT DEFAULT 0,
  KOGUB_PUHKUST               SMALLINT DEFAULT 1,
  LAHEB_PUHKUSEARVESTUSSE     SMALLINT DEFAULT 1 NOT NULL,
  LAHEB_KESKMISE_ARVESTUSSE   SMALLINT DEFAULT 1 NOT NULL,
  TL_PEAT_YLD_COPY            SMALLINT DEFAULT 0,
  TOR_TL_PEAT_KOOD            VARCHAR(10),
  RIIGI_KOOD                  VARCHAR(10),
  CONSTRAINT PK_TL_PEATUM_LIIGID PRIMARY KEY (TL_PEAT_LIIK_KOOD)
);

GRANT ALL ON TL_PEATUM_LIIGID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE TOOTASU_LIIGID (
  T_TASU_LIIK_KOOD  CHAR(10) NOT NULL,
  T_TASU_LIIK_NIMI  VARCHAR(50),
  CONSTRAINT PK_TOOTASU_LIIGID PRIMARY KEY (T_TASU_LIIK_KOOD)
);

GRANT ALL ON TOOTASU_LIIGID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE TOR_TOOTAMISE_LIIGID (
  TOR_TOOT_LIIK_ID    VARCHAR(10) NOT NULL,
  TOR_TOOT_LIIK_NIMI  VARCHAR(100),
  CONSTRAINT PK_TOR_TOOTAMISE_LIIGID PRIMARY KEY (TOR_TOOT_LIIK_ID)
);

GRANT ALL ON TOR_TOOTAMISE_LIIGID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE AMETI_TYYBID (
  AMET_KOOD          CHAR(10) NOT NULL,
  AMET_TYYP_NIMETUS  VARCHAR(250),
  CONSTRAINT PK_AMETI_TYYBID PRIMARY KEY (AMET_KOOD)
);

GRANT ALL ON AMETI_TYYBID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE SEQUENCE GEN_AMETID_ID;
GRANT USAGE ON SEQUENCE GEN_AMETID_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE AMETID (
  AMET_ID    INTEGER NOT NULL,
  AMET_KOOD  CHAR(10) NOT NULL,
  AMET_NIMI  VARCHAR(100),
  CONSTRAINT PK_AMETID PRIMARY KEY (AMET_ID),
  CONSTRAINT FK_AMETID_TYYP FOREIGN KEY (AMET_KOOD) REFERENCES AMETI_TYYBID (AMET_KOOD)
    ON UPDATE CASCADE
);

GRANT ALL ON AMETID TO ROLE ADMINN, ROLE ACCOUNTANT;

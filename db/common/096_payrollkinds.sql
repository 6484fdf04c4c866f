/* The payroll program's pay kinds and their TSD settings, kept in the common
   database beside the TSD descriptions: annex 1 of the income and social
   tax return reads, per TSD payment kind, which accounts hold the payments,
   the tax-free income and each tax of the pay kinds that feed it. Only what
   that reading needs is here; the payroll registers extend these tables.

   TOOTASU_LIIGID_TSD: a TSD kind of pay. TSD_ARU_VALJAMAKSE_LIIK is its
   payment kind in the return; TMV_MIN_KONTO and TAIENDAV_TMV_MIN_KONTO the
   accounts of the tax-free income and of the additional tax-free income,
   whose kind TAIENDAV_TMV_MIN_LIIK is 1, 2 or 3. The _TM_V and _SMD_V
   variants do the same for pay booked under those two variants of the
   liability account.
   TTL_TSD_ML: the tax kinds (MAKSU_LIIGID.ML_KOOD) that a TSD kind pays,
   each with the account the tax is booked on.
   TOOTASU_LIIGID_SISE: a pay kind with its TSD kind and the liability
   account (TTLS_VOLAKONTO) on which its pay is booked.
   TOOTASU_LIIGID_PSEAD: the kinds of pay the Wages Act names. A pay kind
   of such a kind enters the average pay (SISALDUB_KESKMISES 1) or the
   base of vacation pay (SISALDUB_PUHKUSES 1); the pay kind's own vacation,
   compensation and sick-benefit kinds must agree with the two flags.
   The pay kinds live here rather than in each company so that the return's
   annex and every company's payroll read one rule set; a row whose
   TTLS_YLD_COPY is above 0 belongs to that rule set and no company
   changes it. */

CREATE TABLE TOOTASU_LIIGID_PSEAD (
  TOOTASU_LIIGID_PSEAD_KOOD VARCHAR(10) NOT NULL,
  TTLPS_NIMI                VARCHAR(100) NOT NULL,
  SISALDUB_KESKMISES        INTEGER DEFAULT 0,
  SISALDUB_PUHKUSES         INTEGER DEFAULT 0,
  RIIGI_KOOD                VARCHAR(10),
  CONSTRAINT PK_TOOTASU_LIIGID_PSEAD PRIMARY KEY (TOOTASU_LIIGID_PSEAD_KOOD)
);

CREATE TABLE TOOTASU_LIIGID_TSD (
  TOOTASU_LIIGID_TSD_KOOD       VARCHAR(10) NOT NULL,
  TOOTASU_LIIGID_TSD_NIMI       VARCHAR(100) NOT NULL,
  TMV_MIN_VALEM                 BLOB SUB_TYPE TEXT,
  RIIGI_KOOD                    VARCHAR(10),
  TAIENDAV_TMV_MIN_LIIK         SMALLINT,
  TAIENDAV_TMV_MIN_VALEM        BLOB SUB_TYPE TEXT,
  TSD_ARU_VALJAMAKSE_LIIK       VARCHAR(10),
  TMV_MIN_KONTO                 VARCHAR(10),
  TAIENDAV_TMV_MIN_KONTO        VARCHAR(10),
  TSD_ARU_VALJAMAKSE_LIIK_TM_V  VARCHAR(10),
  TMV_MIN_KONTO_TM_V            VARCHAR(10),
  TAIENDAV_TMV_MIN_KONTO_TM_V   VARCHAR(10),
  TSD_ARU_VALJAMAKSE_LIIK_SMD_V VARCHAR(10),
  TMV_MIN_KONTO_SMD_V           VARCHAR(10),
  TAIENDAV_TMV_MIN_KONTO_SMD_V  VARCHAR(10),
  CONSTRAINT PK_TOOTASU_LIIGID_TSD PRIMARY KEY (TOOTASU_LIIGID_TSD_KOOD)
);

CREATE TABLE TTL_TSD_ML (
  TOOTASU_LIIGID_TSD_KOOD        VARCHAR(10) NOT NULL,
  ML_KOOD                        VARCHAR(10) NOT NULL,
  TTL_TSD_ML_KONTO               VARCHAR(10),
  TTL_TSD_ML_SOODUST_KONTO       VARCHAR(10),
  TTL_TSD_ML_KONTO_TM_V          VARCHAR(10),
  TTL_TSD_ML_SOODUST_KONTO_TM_V  VARCHAR(10),
  TTL_TSD_ML_KONTO_SMD_V         VARCHAR(10),
  TTL_TSD_ML_SOODUST_KONTO_SMD_V VARCHAR(10),
  CONSTRAINT PK_TTL_TSD_ML PRIMARY KEY (TOOTASU_LIIGID_TSD_KOOD, ML_KOOD),
  CONSTRAINT FK_TTL_TSD_ML FOREIGN KEY (TOOTASU_LIIGID_TSD_KOOD)
    REFERENCES TOOTASU_LIIGID_TSD (TOOTASU_LIIGID_TSD_KOOD) ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE TABLE TOOTASU_LIIGID_SISE (
  TOOTASU_LIIGID_KOOD       VARCHAR(10) NOT NULL,
  TOOTASU_LIIGID_NIMI       VARCHAR(100) NOT NULL,
  TOOTASU_LIIGID_PSEAD_KOOD VARCHAR(10),
  TOOTASU_LIIGID_TSD_KOOD   VARCHAR(10),
  TTLS_YLD_COPY             SMALLINT,
  PUHKUSE_TASULIIK          VARCHAR(10),
  PUHKUSEKOMP_TASULIIK      VARCHAR(10),
  HAIGUSHYV_TASULIIK        VARCHAR(10),
  POTENTSIAALNE             SMALLINT DEFAULT 0,
  RIIGI_KOOD                VARCHAR(10),
  TTLS_KULUKONTO            VARCHAR(10),
  TTLS_VOLAKONTO            VARCHAR(10),
  TTLS_VOLAKONTO_TM_V       VARCHAR(10),
  TTLS_VOLAKONTO_SMD_V      VARCHAR(10),
  PALGA_ARU_GR_ID           VARCHAR(30),
  CONSTRAINT PK_TOOTASU_LIIGID_SISE PRIMARY KEY (TOOTASU_LIIGID_KOOD)
);

CREATE INDEX TOOTASU_LIIGID_SISE_TSD ON TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_TSD_KOOD);

GRANT ALL ON TOOTASU_LIIGID_PSEAD TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON TOOTASU_LIIGID_TSD TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON TTL_TSD_ML TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON TOOTASU_LIIGID_SISE TO ROLE ADMINN, ROLE ACCOUNTANT;

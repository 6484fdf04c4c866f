/* Common database: named sets of report parameters.

   ARU_MEM: a report dialog keeps whole sets of its parameter values here
   under a name, per report type (the dialog's entry name). A set with no
   company code is general and seen in every company; one with no chart
   identifier is seen with every chart. ARU_MEM_BIN holds the dialog's
   key=value lines. MADE and MADE_BY are filled by the database. */

CREATE TABLE ARU_MEM (
  ARU_MEM_ID    INTEGER NOT NULL,
  ARU_TYYP      VARCHAR(50) NOT NULL,
  ARU_TYYP_SUB  VARCHAR(100),
  ARU_MEM_NIMI  VARCHAR(100) NOT NULL,
  ARU_MEM_BIN   BLOB SUB_TYPE TEXT,
  FIR_KOOD      VARCHAR(5),
  KPLAAN_ID     VARCHAR(10),
  MADE          TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  MADE_BY       VARCHAR(31) DEFAULT CURRENT_USER,
  CONSTRAINT PK_ARU_MEM PRIMARY KEY (ARU_MEM_ID)
);

/* The dialogs list the sets of one report type at a time. */
CREATE INDEX ARU_MEM_TYYP ON ARU_MEM (ARU_TYYP);

CREATE GENERATOR GEN_ARU_MEM_ID;

GRANT SELECT, INSERT, UPDATE, DELETE ON ARU_MEM TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT USAGE ON GENERATOR GEN_ARU_MEM_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

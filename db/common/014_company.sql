/* Common database: period locks of the companies.

   A bookkeeper closes a period of one module of one company by its lock
   date: nothing dated on or before it may be created, changed or deleted
   in that module. Modules: 0 finance, 1 warehouse, 2 payroll, 3 fixed
   assets. */

CREATE TABLE FIR_LUKK (
  FIR_KOOD    CHAR(5) NOT NULL,
  MOODULI_ID  SMALLINT NOT NULL,
  LUKUS_KUNI  DATE,
  MADE_BY     VARCHAR(31) DEFAULT CURRENT_USER,
  MADE        TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  SELGITUS    VARCHAR(250),
  CONSTRAINT PK_FIR_LUKK PRIMARY KEY (FIR_KOOD, MOODULI_ID),
  CONSTRAINT FK_FIR_LUKK_FIR FOREIGN KEY (FIR_KOOD) REFERENCES FIRMAD (FIR_KOOD)
    ON UPDATE CASCADE ON DELETE CASCADE
);

SET TERM ^ ;

/* The lock date of one module of a company: one row, LUKUS_KUNI null when
   the module is not locked. The code is compared trimmed, so a caller may
   pass it as stored or trimmed. */
CREATE PROCEDURE FIR_MOODUL_LUKUS_KUNI (FIR_KOOD VARCHAR(5), MOODULI_ID INTEGER)
RETURNS (LUKUS_KUNI DATE)
AS
BEGIN
  LUKUS_KUNI = NULL;
  SELECT L.LUKUS_KUNI FROM FIR_LUKK L
  WHERE L.FIR_KOOD = TRIM(:FIR_KOOD) AND L.MOODULI_ID = :MOODULI_ID
  INTO :LUKUS_KUNI;
  SUSPEND;
END^

SET TERM ; ^

GRANT SELECT ON FIR_LUKK TO PROCEDURE FIR_MOODUL_LUKUS_KUNI;
GRANT EXECUTE ON PROCEDURE FIR_MOODUL_LUKUS_KUNI TO ROLE ADMINN, ROLE ACCOUNTANT;
/* Everyone who works in a company reads its locks; only an administrator
   moves them (FIR_LUKK_INS_UPD refuses the other roles). */
GRANT ALL ON FIR_LUKK TO ROLE ADMINN;
GRANT SELECT ON FIR_LUKK TO ROLE ACCOUNTANT;

/* Common database: what the company data form and the period-lock window
   need beside the company tables. */

/* The general payment reference of the company's taxes, shown on the
   company form beside its tax kinds. */
ALTER TABLE FIRMAD ADD MAKSU_VIITENR_YLDINE VARCHAR(20);

CREATE EXCEPTION E_FIR_LUKK_OIGUS 'Kasutajaõigused puuduvad!';

SET TERM ^ ;

/* Stores the lock date and explanation of one module of a company: the
   company's row for the module is made when it has none. Who stored it and
   when are written here, so that the window only reads them. The code is
   compared trimmed, as FIR_MOODUL_LUKUS_KUNI compares it. Only ADMINN
   moves a lock, whatever a program offers: a bookkeeper who could move it
   could post into the period it closes. */
CREATE PROCEDURE FIR_LUKK_INS_UPD (FIR_KOOD VARCHAR(5), MOODULI_ID INTEGER, LUKUS_KUNI DATE,
  SELGITUS VARCHAR(250))
AS
BEGIN
  IF (CURRENT_ROLE IS DISTINCT FROM 'ADMINN') THEN EXCEPTION E_FIR_LUKK_OIGUS;
  UPDATE OR INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI, SELGITUS, MADE_BY, MADE)
  VALUES (TRIM(:FIR_KOOD), :MOODULI_ID, :LUKUS_KUNI, :SELGITUS, CURRENT_USER, CURRENT_TIMESTAMP)
  MATCHING (FIR_KOOD, MOODULI_ID);
END^

SET TERM ; ^

GRANT SELECT, INSERT, UPDATE ON FIR_LUKK TO PROCEDURE FIR_LUKK_INS_UPD;
GRANT USAGE ON EXCEPTION E_FIR_LUKK_OIGUS TO PROCEDURE FIR_LUKK_INS_UPD;
/* A bookkeeper may call it and is refused in the system's own words. */
GRANT EXECUTE ON PROCEDURE FIR_LUKK_INS_UPD TO ROLE ADMINN, ROLE ACCOUNTANT;

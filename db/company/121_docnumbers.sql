/* Company database: a warehouse or cash document's number names one
   document of its type. All versions of a document share its number, and of them only
   one is valid (STATE 0, or 4 while it is being edited), so no two valid
   versions of a type carry the same number, however the number got there:
   given by the numerator, typed for a new document, or written straight
   into a head. The series is only a mark on the document: the numerator
   and the search for a document's versions go by type and number. The
   trigger refuses a clash in the system's own words; the unique index also
   holds between two transactions that do not see each other's numbers. */

CREATE UNIQUE INDEX L_DOK_HEAD_KEHTIV_NR ON L_DOK_HEAD
  COMPUTED BY (IIF(STATE IN (0, 4), TRIM(DOK_TYYP_KOOD) || '/' || DOK_NR, NULL));

SET TERM ^ ;

CREATE TRIGGER L_DOK_HEAD_NUMBER FOR L_DOK_HEAD ACTIVE BEFORE INSERT OR UPDATE POSITION 20 AS
BEGIN
  IF (NEW.STATE IS NULL OR NEW.STATE NOT IN (0, 4)) THEN EXIT;
  IF (UPDATING) THEN
    IF (OLD.STATE IN (0, 4) AND NEW.DOK_NR IS NOT DISTINCT FROM OLD.DOK_NR
        AND NEW.DOK_TYYP_KOOD IS NOT DISTINCT FROM OLD.DOK_TYYP_KOOD) THEN EXIT;
  IF (EXISTS (SELECT 1 FROM L_DOK_HEAD H
               WHERE H.DOK_TYYP_KOOD = NEW.DOK_TYYP_KOOD AND H.DOK_NR = NEW.DOK_NR
                 AND H.STATE IN (0, 4) AND H.L_DOK_HEAD_ID <> NEW.L_DOK_HEAD_ID)) THEN
    EXCEPTION E_L_DOK 'Dokumendi ' || TRIM(NEW.DOK_TYYP_KOOD) || ' number ' || NEW.DOK_NR
      || ' on juba kasutusel!';
END^

SET TERM ; ^

GRANT SELECT ON L_DOK_HEAD TO TRIGGER L_DOK_HEAD_NUMBER;
GRANT USAGE ON EXCEPTION E_L_DOK TO TRIGGER L_DOK_HEAD_NUMBER;

/* The cash documents' versions live by the same states. */
CREATE UNIQUE INDEX R_DOK_KEHTIV_NR ON R_DOK
  COMPUTED BY (IIF(STATE IN (0, 4), TRIM(DOK_TYYP_KOOD) || '/' || DOK_NR, NULL));

SET TERM ^ ;

CREATE TRIGGER R_DOK_NUMBER FOR R_DOK ACTIVE BEFORE INSERT OR UPDATE POSITION 20 AS
BEGIN
  IF (NEW.STATE IS NULL OR NEW.STATE NOT IN (0, 4)) THEN EXIT;
  IF (UPDATING) THEN
    IF (OLD.STATE IN (0, 4) AND NEW.DOK_NR IS NOT DISTINCT FROM OLD.DOK_NR
        AND NEW.DOK_TYYP_KOOD IS NOT DISTINCT FROM OLD.DOK_TYYP_KOOD) THEN EXIT;
  IF (EXISTS (SELECT 1 FROM R_DOK H
               WHERE H.DOK_TYYP_KOOD = NEW.DOK_TYYP_KOOD AND H.DOK_NR = NEW.DOK_NR
                 AND H.STATE IN (0, 4) AND H.R_DOK_HEAD_ID <> NEW.R_DOK_HEAD_ID)) THEN
    EXCEPTION E_R_DOK 'Dokumendi ' || TRIM(NEW.DOK_TYYP_KOOD) || ' number ' || NEW.DOK_NR
      || ' on juba kasutusel!';
END^

SET TERM ; ^

GRANT SELECT ON R_DOK TO TRIGGER R_DOK_NUMBER;
GRANT USAGE ON EXCEPTION E_R_DOK TO TRIGGER R_DOK_NUMBER;

/* Company database: what a confirmed pay period keeps closed beyond its
   cards, orders and absences: the hours and the work its pay was computed
   of. A person's working-time totals of a period (TOOAEG_KOKKU), the
   products made (TEHTUD_TOOTEID) and the work units done in it
   (TEHTUD_TOOYHIKUID) are written, imported and recomputed while the
   period is open; once it is confirmed, a row of it is neither added,
   changed in any column nor deleted, and no row is moved into or out of
   it, whoever writes, with the text of a confirmed period. Confirming the
   period again after it was opened brings nothing back: the rows follow
   the period's state as it is at the write.

   A certificate of incapacity with a release period in a confirmed month
   keeps whose it is, its kind, whether it is the first or a follow-up and
   whether the employer pays the benefit (HAIGUSLEHED: I_K_ID, HL_LIIK,
   ESMANE_JARG, HL_MAKSTA_HAIGUSHYV): the month's benefit was computed of
   them. Its number, dates of issue and submission, texts and the card and
   cover document it went into stay open, and its first and last day and
   days follow its release periods, which keep their own days
   (149_sickleaves.sql). A release period of a confirmed month is not moved
   to another certificate nor given another id (its suspension is found by
   it): it leaves the old one as a deletion would and comes as an insert.

   Made again by install over an older company database that lacks the
   triggers (programs/tolvar-admin/install.cpp). */

SET TERM ^ ;

CREATE OR ALTER TRIGGER TOOAEG_KOKKU_LUKK FOR TOOAEG_KOKKU ACTIVE BEFORE INSERT OR UPDATE OR DELETE
POSITION 10 AS
BEGIN
  IF (NOT INSERTING) THEN EXECUTE PROCEDURE PALGAPERIOOD_LAHTI OLD.P_PER_ID;
  IF (NOT DELETING) THEN EXECUTE PROCEDURE PALGAPERIOOD_LAHTI NEW.P_PER_ID;
END^

CREATE OR ALTER TRIGGER TEHTUD_TOOTEID_LUKK FOR TEHTUD_TOOTEID ACTIVE BEFORE INSERT OR UPDATE OR DELETE
POSITION 10 AS
BEGIN
  IF (NOT INSERTING) THEN EXECUTE PROCEDURE PALGAPERIOOD_LAHTI OLD.P_PER_ID;
  IF (NOT DELETING) THEN EXECUTE PROCEDURE PALGAPERIOOD_LAHTI NEW.P_PER_ID;
END^

CREATE OR ALTER TRIGGER TEHTUD_TOOYHIKUID_LUKK FOR TEHTUD_TOOYHIKUID ACTIVE BEFORE INSERT OR UPDATE OR DELETE
POSITION 10 AS
BEGIN
  IF (NOT INSERTING) THEN EXECUTE PROCEDURE PALGAPERIOOD_LAHTI OLD.P_PER_ID;
  IF (NOT DELETING) THEN EXECUTE PROCEDURE PALGAPERIOOD_LAHTI NEW.P_PER_ID;
END^

CREATE OR ALTER TRIGGER HAIGUSLEHED_LUKK FOR HAIGUSLEHED ACTIVE BEFORE UPDATE POSITION 10 AS
DECLARE V_ALGUS DATE;
DECLARE V_LOPP DATE;
BEGIN
  IF (NEW.I_K_ID IS NOT DISTINCT FROM OLD.I_K_ID AND NEW.HL_LIIK IS NOT DISTINCT FROM OLD.HL_LIIK
      AND NEW.ESMANE_JARG IS NOT DISTINCT FROM OLD.ESMANE_JARG
      AND NEW.HL_MAKSTA_HAIGUSHYV IS NOT DISTINCT FROM OLD.HL_MAKSTA_HAIGUSHYV) THEN EXIT;
  FOR SELECT R.HL_RIDA_ALGUS, R.HL_RIDA_LOPP FROM HAIGUSLEHE_READ R WHERE R.HAIGUSLEHED_ID = OLD.HAIGUSLEHED_ID
      INTO :V_ALGUS, :V_LOPP DO
    EXECUTE PROCEDURE PUUDUMINE_LAHTI :V_ALGUS, :V_LOPP, NULL, NULL;
END^

CREATE OR ALTER TRIGGER HAIGUSLEHE_READ_LUKK FOR HAIGUSLEHE_READ ACTIVE BEFORE UPDATE POSITION 10 AS
BEGIN
  IF (NEW.HAIGUSLEHED_ID IS NOT DISTINCT FROM OLD.HAIGUSLEHED_ID AND NEW.HL_RIDA_ID = OLD.HL_RIDA_ID) THEN EXIT;
  EXECUTE PROCEDURE PUUDUMINE_LAHTI OLD.HL_RIDA_ALGUS, OLD.HL_RIDA_LOPP, NULL, NULL;
  EXECUTE PROCEDURE PUUDUMINE_LAHTI NULL, NULL, NEW.HL_RIDA_ALGUS, NEW.HL_RIDA_LOPP;
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE PALGAPERIOOD_LAHTI TO TRIGGER TOOAEG_KOKKU_LUKK, TRIGGER TEHTUD_TOOTEID_LUKK,
  TRIGGER TEHTUD_TOOYHIKUID_LUKK;
GRANT SELECT ON HAIGUSLEHE_READ TO TRIGGER HAIGUSLEHED_LUKK;
GRANT EXECUTE ON PROCEDURE PUUDUMINE_LAHTI TO TRIGGER HAIGUSLEHED_LUKK, TRIGGER HAIGUSLEHE_READ_LUKK;

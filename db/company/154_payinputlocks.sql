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

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE PALGAPERIOOD_LAHTI TO TRIGGER TOOAEG_KOKKU_LUKK, TRIGGER TEHTUD_TOOTEID_LUKK,
  TRIGGER TEHTUD_TOOYHIKUID_LUKK;

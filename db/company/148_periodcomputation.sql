/* Company database: the period computation's share of the database.

   ARVUTA_P_PER_TOO_YHIKUD turns the products made in a pay period
   (TEHTUD_TOOTEID) into performed work units (TEHTUD_TOOYHIKUID): each
   product row gives one row of its product unit's work unit, the quantity
   times the unit's TOO_YHIKU_KOGUS, and names the product row in TT_ID.
   Rows derived earlier for the period are replaced, so running it again
   after the products changed leaves no stale quantities; rows typed or
   imported by hand (no TT_ID) stay. A confirmed period is refused with the
   period-lock exception, as every other writer of its rows is. */

SET TERM ^ ;

CREATE PROCEDURE ARVUTA_P_PER_TOO_YHIKUD (P_PER_ID INTEGER)
AS
BEGIN
  EXECUTE PROCEDURE PALGAPERIOOD_LAHTI :P_PER_ID;
  DELETE FROM TEHTUD_TOOYHIKUID WHERE P_PER_ID = :P_PER_ID AND TT_ID IS NOT NULL;
  INSERT INTO TEHTUD_TOOYHIKUID (TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, TTY_SELGITUS, P_PER_ID, TT_ID)
  SELECT Y.TOO_YHIK_KOOD, T.I_K_ID, T.TT_KOGUS * Y.TOO_YHIKU_KOGUS, SUBSTRING(T.TT_SELGITUS FROM 1 FOR 100),
    T.P_PER_ID, T.TT_ID
  FROM TEHTUD_TOOTEID T
  JOIN TOOTE_YHIKUD Y ON Y.TOOTE_YHIK_KOOD = T.TOOTE_YHIK_KOOD
  WHERE T.P_PER_ID = :P_PER_ID;
END^

SET TERM ; ^

GRANT SELECT ON TEHTUD_TOOTEID TO PROCEDURE ARVUTA_P_PER_TOO_YHIKUD;
GRANT SELECT ON TOOTE_YHIKUD TO PROCEDURE ARVUTA_P_PER_TOO_YHIKUD;
GRANT SELECT, INSERT, DELETE ON TEHTUD_TOOYHIKUID TO PROCEDURE ARVUTA_P_PER_TOO_YHIKUD;
GRANT EXECUTE ON PROCEDURE PALGAPERIOOD_LAHTI TO PROCEDURE ARVUTA_P_PER_TOO_YHIKUD;
GRANT EXECUTE ON PROCEDURE ARVUTA_P_PER_TOO_YHIKUD TO ROLE ADMINN, ROLE ACCOUNTANT;

/* Company database: the rules of the fixed-asset module's registers.

   The module's two settings are rows of SETUP_PARAMS, which every
   bookkeeper may write for the company's other settings. The day the module
   was taken into use closes every act before it, and the default kind of
   revaluations decides how they post: only the company's administrator
   sets them. The database's owner (the installation and the demo) is no
   user of a company and keeps its rights. */

CREATE EXCEPTION E_PV_SEADE_OIGUS 'Põhivaramooduli seadeid muudab ainult firma administraator!';

SET TERM ^ ;

CREATE TRIGGER SETUP_PARAMS_PV_BIUD FOR SETUP_PARAMS
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10
AS
DECLARE V_NIMI VARCHAR(40);
BEGIN
  IF (CURRENT_ROLE = 'ADMINN' OR CURRENT_ROLE = 'NONE' OR CURRENT_ROLE = 'RDB$ADMIN') THEN EXIT;
  IF (DELETING) THEN V_NIMI = OLD.PARAM_NAME; ELSE V_NIMI = NEW.PARAM_NAME;
  IF (TRIM(V_NIMI) IN ('PV_MOODUL_KASUTUSEL_ALATES', 'PV_YH_DEFAULT_TEH_LIIK')
      OR (UPDATING AND TRIM(OLD.PARAM_NAME) IN ('PV_MOODUL_KASUTUSEL_ALATES', 'PV_YH_DEFAULT_TEH_LIIK'))) THEN
    EXCEPTION E_PV_SEADE_OIGUS;
END^

SET TERM ; ^

GRANT USAGE ON EXCEPTION E_PV_SEADE_OIGUS TO TRIGGER SETUP_PARAMS_PV_BIUD;

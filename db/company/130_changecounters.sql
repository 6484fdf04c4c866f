/* Company database: the change counters the programs compare with what they
   cached (BASEDATA_GEN of the registers, 050_partners.sql, and
   SETUP_PARAMS_CHANGE_VER of the settings, 034_params.sql). Every program
   reads them here; only the writers' own triggers step them, so a reader,
   who has no use of the sequences themselves, cannot make everyone's
   programs reload or miss a change. */

SET TERM ^ ;

CREATE OR ALTER PROCEDURE MUUTUSTE_LOENDURID
RETURNS (VAL BIGINT, SETUP_PARAMS_VAL BIGINT)
AS
BEGIN
  VAL = GEN_ID(BASEDATA_GEN, 0);
  SETUP_PARAMS_VAL = GEN_ID(SETUP_PARAMS_CHANGE_VER, 0);
  SUSPEND;
END^

SET TERM ; ^

GRANT USAGE ON SEQUENCE BASEDATA_GEN TO PROCEDURE MUUTUSTE_LOENDURID;
GRANT USAGE ON SEQUENCE SETUP_PARAMS_CHANGE_VER TO PROCEDURE MUUTUSTE_LOENDURID;
GRANT EXECUTE ON PROCEDURE MUUTUSTE_LOENDURID TO ROLE ADMINN, ROLE ACCOUNTANT;

/* Company database: what company opening and the period locks read.

   The optional parts of a company's schema (web shop orders and sessions,
   the management module's service table, contracts, cash registers, the
   German account map) are not made here: a company database has them only
   when the module was installed, and opening a company finds out by
   looking for the tables. */

/* Entry heads are numbered from this generator; opening reads its current
   value to tell whether the ids have grown past six digits. */
CREATE SEQUENCE KAN_HEAD_ID_GEN;
GRANT USAGE ON SEQUENCE KAN_HEAD_ID_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;

/* Pay periods; a payroll lock may not pass a period that is not confirmed
   (P_PER_LOPETATUD = 0). */
CREATE SEQUENCE PALGA_PERIOODID_ID_GEN;
GRANT USAGE ON SEQUENCE PALGA_PERIOODID_ID_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE TABLE PALGA_PERIOODID (
  P_PER_ID         INTEGER NOT NULL,
  P_PER_ALGUS      DATE NOT NULL,
  P_PER_LOPP       DATE NOT NULL,
  P_PER_LOPETATUD  SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_PALGA_PERIOODID PRIMARY KEY (P_PER_ID)
);

GRANT ALL ON PALGA_PERIOODID TO ROLE ADMINN, ROLE ACCOUNTANT;

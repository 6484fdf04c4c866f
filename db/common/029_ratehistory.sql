/* Daily exchange rates, one shape in both databases: this file is the
   common database's, and db/company/029_ratehistory.sql is a link to it.
   The common database keeps the general rates; a company keeps its copy of
   them, which its report functions read (030_rates.sql of each database).

   Rates are kept in the currency of the books on their day: kroons before
   1 January 2011, euros from then on. KURSS_K is the price of KURSS_J units
   of the currency. Each database's currency list (VALUUTAD) is made before
   this file. */

CREATE TABLE VAL_KURSS (
  VAL_KOOD  CHAR(3) NOT NULL,
  KUUPAEV   DATE NOT NULL,
  KURSS_K   DOUBLE PRECISION NOT NULL,
  KURSS_J   INTEGER DEFAULT 1 NOT NULL,
  CONSTRAINT PK_VAL_KURSS PRIMARY KEY (VAL_KOOD, KUUPAEV),
  CONSTRAINT FK_VAL_KURSS_VALUUTAD FOREIGN KEY (VAL_KOOD) REFERENCES VALUUTAD (VAL_KOOD)
    ON UPDATE CASCADE ON DELETE CASCADE,
  CONSTRAINT CHK_VAL_KURSS_K CHECK (KURSS_K > 0),
  CONSTRAINT CHK_VAL_KURSS_J CHECK (KURSS_J > 0)
);

/* Raised by the conversion functions of both databases for an unknown
   currency or one without a rate. */
CREATE EXCEPTION E_VALUUTA_KURSS 'Tundmatu valuuta';

GRANT ALL ON VAL_KURSS TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT USAGE ON EXCEPTION E_VALUUTA_KURSS TO ROLE ADMINN, ROLE ACCOUNTANT;

/* Company database: the company's currencies, taken from the common
   database's list with their rounding steps (STORE_VAL, 030_rates.sql). The
   company's copy of the daily rates (029_ratehistory.sql) refers to them.
   YMARDUSTAPSUS is the rounding step of amounts, YMARDUSTAPSUSSULA that of
   cash. */

CREATE TABLE VALUUTAD (
  VAL_KOOD           CHAR(3) NOT NULL,
  NIMI               VARCHAR(60),
  FIX_KURSS          DOUBLE PRECISION,
  YMARDUSTAPSUS      NUMERIC(4,3) DEFAULT 0.01 NOT NULL,
  YMARDUSTAPSUSSULA  NUMERIC(4,3) DEFAULT 0.05 NOT NULL,
  CONSTRAINT PK_VALUUTAD PRIMARY KEY (VAL_KOOD),
  CONSTRAINT CHK_VALUUTAD_YMARDUSTAPSUS CHECK (YMARDUSTAPSUS > 0 AND YMARDUSTAPSUSSULA > 0)
);

GRANT ALL ON VALUUTAD TO ROLE ADMINN, ROLE ACCOUNTANT;

/* Company database: the roles under which users work in the company and
   the company's chart of accounts. Objects are granted to the roles; a user
   connects with the role that the common database names for the company. */

CREATE ROLE ADMINN;
CREATE ROLE ACCOUNTANT;

CREATE TABLE KONTOPLAAN (
  KONTO_NR    VARCHAR(10) NOT NULL,
  KONTO_NIMI  VARCHAR(100),
  CONSTRAINT PK_KONTOPLAAN PRIMARY KEY (KONTO_NR)
);

GRANT ALL ON KONTOPLAAN TO ROLE ADMINN, ROLE ACCOUNTANT;

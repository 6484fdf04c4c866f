/* Company database: the numbers of outgoing payment documents. Each payment
   file reserves its numbers by moving the generator past them before it is
   written, and moves it back after a failure when nobody has taken a number
   since; every user of the company draws from the one generator. */

CREATE SEQUENCE MK_EXP_VM_DOK_NR_GEN;

GRANT USAGE ON SEQUENCE MK_EXP_VM_DOK_NR_GEN TO ROLE ADMINN, ROLE ACCOUNTANT;
